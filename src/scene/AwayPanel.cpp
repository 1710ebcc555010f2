/*
 * Turns the numbers of a catch-up into the texts and bar of two panels, one for progress and one
 * for the result. ShowProgress can be called repeatedly, as each call rewrites the text and bar
 * from its arguments alone. Neither panel hides the other, so the caller pairs ShowProgress with
 * HideProgress before or after ShowWelcome. Skip only raises a flag and stops nothing by itself.
 */
#include "scene/AwayPanel.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.hpp"
#include "platform/Actions.hpp"
#include "scene/Durations.hpp"

namespace scene {

namespace {

void SetShown(eng::Ref<eng::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// Rounds down before formatting, so 1234.9 reads "1,234" and a gain is not overstated.
std::string Whole(double value) {
  return core::FormatPattern(std::floor(value), "#,##0");
}

}  // namespace

// The names must match the part after the dot in the buttons' actions, such as "AwayPanel.Skip" in
// BuildAway.
bool AwayPanel::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Skip", &AwayPanel::Skip}, {"Close", &AwayPanel::Close}});
}

void AwayPanel::Close() {
  SetShown(Panel_Welcome, false);
}

void AwayPanel::ShowProgress(double playedSeconds, double totalSeconds, double speed, double secondsLeft) {
  SetShown(Panel_CatchUp, true);
  // Where the time left ends before the span does, the rest is estimated: the bar fills toward what
  // will be played, so that it agrees with the time it says is left.
  const double played = std::max(playedSeconds, 0.0);
  // With 600 of 3600 s played at speed 10 and 60 s left, playable is 600 + 10 * 60 = 1200, so 2400
  // s are estimated and the bar stands at 600 / 1200 = 0.5.
  const double playable = std::min(totalSeconds, played + std::max(speed, 0.0) * std::max(secondsLeft, 0.0));
  const double estimated = totalSeconds - playable;
  const double goal = estimated > 1 ? playable : totalSeconds;
  // A span of zero shows a full bar instead of dividing by zero.
  if (Img_CatchUpBar) Img_CatchUpBar->fillAmount = goal > 0 ? static_cast<float>(std::clamp(played / goal, 0.0, 1.0)) : 1.0f;
  if (!Txt_CatchUp) return;
  // The same one-second threshold as for the goal, so the text mentions an estimate exactly when
  // the bar leaves it out.
  if (estimated > 1)
    Txt_CatchUp->Say({"떠나 있던 시간을 진행하는 중\n{0} / {1}\n{2}배 속도 · 남은 시간 {3}\n나머지 {4}은 그 빠르기로 추정합니다",
                      {DurationWords(playedSeconds), DurationWords(totalSeconds), Whole(speed), DurationWords(secondsLeft),
                       DurationWords(estimated)}});
  else
    Txt_CatchUp->Say({"떠나 있던 시간을 진행하는 중\n{0} / {1}\n{2}배 속도 · 남은 시간 {3}",
                      {DurationWords(playedSeconds), DurationWords(totalSeconds), Whole(speed), DurationWords(secondsLeft)}});
}

void AwayPanel::HideProgress() {
  SetShown(Panel_CatchUp, false);
}

void AwayPanel::ShowWelcome(const AwayShown& away) {
  SetShown(Panel_Welcome, true);
  if (Txt_Welcome) {
    if (away.estimatedSeconds > 0)
      Txt_Welcome->Say({"{0} 동안 떠나 있었습니다.\n{1}은 그대로 진행했고\n{2}은 그 빠르기로 추정했습니다.",
                        {DurationWords(away.awaySeconds), DurationWords(away.exactSeconds), DurationWords(away.estimatedSeconds)}});
    else
      Txt_Welcome->Say({"{0} 동안 떠나 있었습니다.\n{1} 모두 그대로 진행했습니다.",
                        {DurationWords(away.awaySeconds), DurationWords(away.exactSeconds)}});
  }
  if (Txt_WelcomeGains) Txt_WelcomeGains->Say(GainsText(away));
}

// What came in first, then what was lost and why, then the rocks and where they are broken.
eng::LocalText AwayPanel::GainsText(const AwayShown& away) {
  const auto count = [](int64_t n) { return eng::LocalText(Whole(static_cast<double>(n))); };
  std::vector<eng::LocalText> lines;
  lines.push_back({"번 돈 +{0}원 · 파괴한 운석 {1}개", {Whole(away.earned), count(away.kills)}});
  lines.push_back({"암석 +{0} · 파워스톤 +{1} · 만난 별 {2}개",
                   {count(away.stones), count(away.powerStones), count(away.starsMet)}});
  if (away.reached > 0 && away.lost >= 0.5) {
    lines.push_back({"잃은 돈 -{0}원", {Whole(away.lost)}});
    // Placeholders go by number: the distance is read first but is the second argument.
    lines.push_back({"{1}광년에서 운석 {0}개가 우주선에 닿았습니다",
                     {count(away.reached), core::FormatPattern(away.lightYear, "0.0")}});
  } else if (away.reached > 0) {
    lines.push_back({"우주선에 닿은 운석 {0}개 (손해 없음)", {count(away.reached)}});
  }
  // The sign is written apart and the amount floored without it, so -12.7 reads "-12", not "-13".
  lines.push_back({"자금 {0}{1}원", {away.money < 0 ? "-" : "+", Whole(std::abs(away.money))}});
  if (away.stonesWaiting > 0) {
    lines.push_back({"기다리는 암석 {0}개", {count(away.stonesWaiting)}});
    lines.push_back("‘메뉴’의 ‘암석’ 탭에서 깨세요");
  }
  // Joins the lines through a pattern of placeholders, "{0}\n{1}\n{2}" for three, so each line
  // stays a LocalText with its own arguments.
  std::string pattern;
  std::vector<eng::LocalText> args;
  for (size_t i = 0; i < lines.size(); ++i) {
    pattern += (i ? "\n{" : "{") + std::to_string(i) + "}";
    args.push_back(std::move(lines[i]));
  }
  return {pattern, std::move(args)};
}

bool AwayPanel::WelcomeShown() const {
  return Panel_Welcome && Panel_Welcome->activeSelf();
}

}  // namespace scene
