/*
 * Turns the figures of a time away into localised text on two panels. The caller passes fresh
 * numbers with each ShowProgress, then calls HideProgress and ShowWelcome; the two panels are
 * switched independently, so showing the card does not take the progress down. Parts that are not
 * wired are skipped.
 */
#include "scene/AwayPanel.hpp"

#include <algorithm>
#include <cmath>

#include "core/NumberText.hpp"
#include "platform/Actions.hpp"

namespace scene {

namespace {

void SetShown(eng::Ref<eng::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// Rounds down, so a part-finished unit is not counted: 1234.9 reads 1,234.
std::string Whole(double value) {
  return core::FormatPattern(std::floor(value), "#,##0");
}

// "3일 4시간", "2시간 5분", "12분 30초", "45초", in the player's language.
eng::LocalText Duration(double seconds) {
  // Rounding comes before the split, so 59.6 s becomes 60 and reads as 1 minute 0 seconds. At most
  // two units are shown: 93784 s gives 1 day 2 hours, dropping 3 minutes 4 seconds. Negative input
  // counts as zero.
  const auto whole = static_cast<int64_t>(std::llround(std::max(seconds, 0.0)));
  const int64_t days = whole / 86400, hours = whole % 86400 / 3600, minutes = whole % 3600 / 60, rest = whole % 60;
  if (days > 0) return {"{0}일 {1}시간", {std::to_string(days), std::to_string(hours)}};
  if (hours > 0) return {"{0}시간 {1}분", {std::to_string(hours), std::to_string(minutes)}};
  if (minutes > 0) return {"{0}분 {1}초", {std::to_string(minutes), std::to_string(rest)}};
  return {"{0}초", {std::to_string(rest)}};
}

}  // namespace

bool AwayPanel::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Skip", &AwayPanel::Skip}, {"Close", &AwayPanel::Close}});
}

void AwayPanel::Close() {
  SetShown(Panel_Welcome, false);
}

void AwayPanel::ShowProgress(double playedSeconds, double totalSeconds, double speed, double secondsLeft) {
  SetShown(Panel_CatchUp, true);
  // A span of zero shows a full bar instead of dividing by zero; 30 s of 120 s fills 0.25.
  if (Img_CatchUpBar)
    Img_CatchUpBar->fillAmount =
        totalSeconds > 0 ? static_cast<float>(std::clamp(playedSeconds / totalSeconds, 0.0, 1.0)) : 1.0f;
  if (Txt_CatchUp)
    Txt_CatchUp->Say({"떠나 있던 시간을 진행하는 중\n{0} / {1}\n{2}배 속도 · 남은 시간 {3}",
                      {Duration(playedSeconds), Duration(totalSeconds), Whole(speed), Duration(secondsLeft)}});
}

void AwayPanel::HideProgress() {
  SetShown(Panel_CatchUp, false);
}

void AwayPanel::ShowWelcome(const AwayShown& away) {
  SetShown(Panel_Welcome, true);
  if (Txt_Welcome) {
    if (away.estimatedSeconds > 0)
      Txt_Welcome->Say({"{0} 동안 떠나 있었습니다.\n{1}은 그대로 진행했고\n{2}은 그 빠르기로 추정했습니다.",
                        {Duration(away.awaySeconds), Duration(away.exactSeconds), Duration(away.estimatedSeconds)}});
    else
      Txt_Welcome->Say({"{0} 동안 떠나 있었습니다.\n{1} 모두 그대로 진행했습니다.",
                        {Duration(away.awaySeconds), Duration(away.exactSeconds)}});
  }
  if (Txt_WelcomeGains) {
    // The sign is split off before rounding down, so -1234.5 reads -1,234; flooring the negative
    // itself would give -1,235.
    const std::string sign = away.money < 0 ? "-" : "+";
    Txt_WelcomeGains->Say({"돈 {0}{1}원\n파괴한 운석 {2}개\n우주선에 닿은 운석 {3}개\n돌 +{4} · 파워스톤 +{5}\n만난 별 {6}개",
                           {sign, Whole(std::abs(away.money)), Whole(static_cast<double>(away.kills)),
                            Whole(static_cast<double>(away.reached)), Whole(static_cast<double>(away.stones)),
                            Whole(static_cast<double>(away.powerStones)), Whole(static_cast<double>(away.starsMet))}});
  }
}

bool AwayPanel::WelcomeShown() const {
  return Panel_Welcome && Panel_Welcome->activeSelf();
}

}  // namespace scene
