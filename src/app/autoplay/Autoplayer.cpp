// The autoplayer's loop and the dialogs: title, comic, exit, cloud prompts, quest offer and result,
// the warp window. The shop is AutoplayShop.cpp, the run itself AutoplayField.cpp.
#include "app/autoplay/Autoplayer.hpp"

#include <cstdio>

#include "app/autoplay/AutoplayNames.hpp"
#include "app/autoplay/LabelText.hpp"
#include "core/Tags.hpp"
#include "platform/GameObject.hpp"
#include "state/Planets.hpp"

namespace app {

namespace {

// A player looks and taps about ten times a second; while a star shower closes in, every frame.
constexpr double kLookSeconds = 0.1;
// How much of the reckoned single-target damage lands on a boss, before a fight has shown it: homing
// shots and robots go for nearer meteors, side and rear guns miss it.
constexpr double kFirstQuestEfficiency = 0.35;
// Each fight's measure counts this much against what earlier fights taught.
constexpr double kLearning = 0.5;
constexpr double kMoreFireAfterLoss = 1.25;

std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

Autoplayer::Autoplayer(eng::Scene& scene, std::ostream* log)
    : screen_(scene), hands_(scene, log), questEfficiency_(kFirstQuestEfficiency) {
  if (eng::GameObject* gm = scene.FindWithTag(core::kTagGM)) run_ = gm->GetComponent<GMMove>();
  // Area k of the stop button's picture is planet k (the help names them; the planets pass by).
  for (size_t area = 1; area <= quests_.size(); ++area) {
    Quest& quest = quests_[area - 1];
    quest.area = static_cast<int>(area);
    quest.lightYears = state::kPlanets[area].lightYears;
    quest.planet = std::string(state::kPlanets[area].prose);
  }
}

void Autoplayer::Play(double seconds) {
  now_ = seconds;
  if (seconds + 1e-9 < nextLook_) return;
  if (wasLive_) live_ += seconds - lastLook_;
  lastLook_ = seconds;
  if (!HandleDialogs()) Field();
  wasLive_ = RunLooksLive();
  const bool showerNear = live_ < showerUntil_;
  nextLook_ = seconds + (showerNear ? 0 : kLookSeconds);
}

GMMove::Screen Autoplayer::ScreenUp() const {
  const GMMove* run = run_.Get();
  return run != nullptr ? run->ScreenUp() : GMMove::Screen::Live;
}

bool Autoplayer::RunLooksLive() const {
  const GMMove::Screen up = ScreenUp();
  return up == GMMove::Screen::Live || up == GMMove::Screen::QuestFight;
}

bool Autoplayer::Press(std::string_view action, const std::string& why) {
  ++tapsThisVisit_;
  return hands_.Press(now_, action, why);
}

bool Autoplayer::HandleDialogs() {
  switch (ScreenUp()) {
    case GMMove::Screen::CloudBusy:
      return true;  // a cloud operation: wait
    case GMMove::Screen::ExitDialog:
      Press("GMMove.ExitNo", "keep playing");
      return true;
    case GMMove::Screen::CloudLoad:
      Press("CloudSaving.CancleLoad", "keep the game in progress");
      return true;
    case GMMove::Screen::Title:
      Press("GMMove.MainStart", "pass the title screen");
      return true;
    case GMMove::Screen::Comic:
      Press("GMMove.CartoonStart", "pass the intro comic");
      return true;
    case GMMove::Screen::QuestResult:
      HandleQuestResult();
      return true;
    case GMMove::Screen::QuestOffer:
      HandleQuestOffer();
      return true;
    case GMMove::Screen::WarpWindow:
      HandleWarpWindow();
      return true;
    case GMMove::Screen::Menu:
      Shop();
      return true;
    case GMMove::Screen::Live:
    case GMMove::Screen::QuestFight:
      return false;
  }
  return false;
}

double Autoplayer::FightSeconds(const Quest& quest) const {
  if (quest.hitPoints <= 0) return 0;
  // A quest not fought yet is judged by the other fights.
  const double lands = quest.efficiency.value_or(questEfficiency_);
  const double dps = Fire(quest.armour).single * lands;
  return dps > 0 ? quest.hitPoints / dps : 1e18;
}

void Autoplayer::HandleQuestOffer() {
  const int area = AreaShown();
  std::vector<double> numbers = NumbersIn(screen_.Text(names::kQuestInfo).value_or(""));
  if (area < 1 || numbers.size() < 3) {
    Press("GMMove.QuestNo", "cannot read the offer");
    return;
  }
  Quest& quest = quests_[static_cast<size_t>(area - 1)];
  quest.hitPoints = numbers[1];         // the upper end of "체력 : 650만 ~ 750만"
  quest.armour = 1 - numbers[2] / 100;  // "데미지 감소 50%"
  const double seconds = FightSeconds(quest);
  errand_.reset();
  if (seconds <= kQuestFightSeconds) {
    if (Press("GMMove.DoMarse",
              quest.planet + Format(": boss of up to %.0f hit points should fall in about %.0f s",
                                    quest.hitPoints, seconds)))
      fight_ = Fight{area, std::nullopt, (numbers[0] + numbers[1]) / 2, Fire(quest.armour).single};
    quest.readyAt = live_ + kQuestFightSeconds;  // until its timer shows the real cooldown
  } else {
    Press("GMMove.QuestNo", quest.planet + Format(": boss of up to %.0f hit points would take %.0f s",
                                                  quest.hitPoints, seconds));
  }
}

void Autoplayer::HandleQuestResult() {
  const bool won = Contains(screen_.Text(names::kQuestTitle).value_or(""), "성공");
  double lands = questEfficiency_;
  if (fight_ && fight_->inView && fight_->reckoned > 0 && live_ > *fight_->inView) {
    // What landed per second while the giant was in view. Each quest keeps its own measure (its boss's
    // armour and the meteors around it differ); the first fight of a quest starts from all of them.
    Quest& quest = quests_[static_cast<size_t>(fight_->area - 1)];
    const double seconds = live_ - *fight_->inView;
    double& own = quest.efficiency.emplace(quest.efficiency.value_or(questEfficiency_));
    if (won) {
      const double measured = fight_->hitPoints / (seconds * fight_->reckoned);
      own = (1 - kLearning) * own + kLearning * measured;
      questEfficiency_ = (1 - kLearning) * questEfficiency_ + kLearning * measured;
    } else {
      // Lost: come back with a quarter more fire than this fight had.
      own = std::min(own, fight_->hitPoints / (kQuestFightSeconds * kMoreFireAfterLoss * fight_->reckoned));
    }
    lands = own;
  }
  fight_.reset();
  rewardToSpend_ = rewardToSpend_ || won;
  Press("GMMove.QuestEnd", Format(won ? "quest won; %.0f%% of the reckoned damage lands on this boss"
                                      : "quest lost; %.0f%% of the reckoned damage lands on this boss",
                                  100 * lands));
}

void Autoplayer::HandleWarpWindow() {
  if (!warpTarget_) {
    Press("PlayerMove.CloseWarp", "no warp planned");
    return;
  }
  if (!warpTyped_) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *warpTarget_);
    hands_.Clear(now_, "empty the distance entry");
    hands_.Type(now_, text, "warp distance");
    warpTyped_ = true;
    return;
  }
  if (screen_.Shown(names::kWarpWarning))
    Press("PlayerMove.CloseWarp", "the entry was refused");
  else
    Press("PlayerMove.WarpAct", Format("warp to %.2f light-years", *warpTarget_));
  warpTarget_.reset();
  warpTyped_ = false;
}

int Autoplayer::AreaShown() const {
  std::optional<eng::SpriteId> picture = screen_.Picture(names::kStopButton);
  if (!picture) return 0;
  for (const Quest& quest : quests_)
    if (*picture == eng::InternSprite(names::StopPicture(quest.area))) return quest.area;
  return 0;
}

double Autoplayer::EventsSince(const std::deque<Tally>& events, double window) const {
  double count = 0;
  for (auto it = events.rbegin(); it != events.rend() && it->at >= live_ - window; ++it) count += it->count;
  return count;
}

}  // namespace app
