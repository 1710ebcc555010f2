// The autoplayer during the run: it reads the HUD, aims, fires the skills, decides when to shop and
// where to go: a planet quest it can win, else the frontier its weapons can hold.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/AutoplayNames.hpp"
#include "app/autoplay/Autoplayer.hpp"
#include "app/autoplay/LabelText.hpp"

namespace app {

namespace {

constexpr double kForget = 120;       // seconds of events kept
constexpr float kPointerRadius = 20;  // the finger rests this far out in the aimed direction
constexpr float kReaimDegrees = 2;
constexpr float kGiantSize = 12;        // quest bosses are drawn 13 to 15 units wide
constexpr float kCloseThreat = 10;      // a meteor this near comes before the giant
constexpr size_t kCrowd = 8;            // meteors on screen that make a BigBang pay
constexpr double kShowerSeconds = 12;   // from the warning until the stars have passed
constexpr double kStarReach = 2.5;      // a star this far from the centre touches the ship
constexpr double kStarSpeedGuess = 12;  // until two looks have measured it
constexpr double kShopEvery = 120;      // live seconds between visits at the latest
constexpr double kShopAtLeast = 3;
// The frontier: retreat when more than a tenth of the meteors got through in the last minute (and at
// least three), advance when (almost) none did for half a minute.
constexpr double kLeakWindow = 60, kCalmWindow = 30;
constexpr double kRetreatShare = 0.1, kCalmShare = 0.02;
constexpr double kRetreatPause = 20;  // let the meteors in flight arrive before judging again
constexpr double kAdvancePause = 10;
constexpr double kRetryAfter = 180;  // after a retreat, try again this late, or sooner with more fire
constexpr double kRetryWithFire = 1.25;
constexpr double kBesideWindow = 0.3;  // the planets' windows reach 0.25 light-years either side
constexpr double kFastFrom = 3;        // light-years to go above which it moves fast
constexpr double kWarpFrom = 10;

float Degrees(core::Vec2 a, core::Vec2 b) {
  const double dot = a.x * b.x + a.y * b.y;
  const double norms = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
  if (norms <= 0) return 180;
  return static_cast<float>(std::acos(std::clamp(dot / norms, -1.0, 1.0)) * 180 / 3.141592653589793);
}

std::string Format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

void Autoplayer::Field() {
  Observe();
  Aim();
  if (UseSkills() || fight_) return;
  if (WantShop()) {
    Press("PlayerMove.ShopOpen", savingFor_ > 0 ? Format("money for the next upgrade (%.0f)", savingFor_)
                                                : std::string("time to check the shop"));
    return;
  }
  Travel();
}

void Autoplayer::Observe() {
  lightYears_ = screen_.Number(names::kDistance).value_or(lightYears_);
  if (!frontierKnown_) {
    frontier_ = lightYears_;  // a saved game goes on from where it was
    frontierKnown_ = true;
  }
  if (lightYears_ <= 0 && (movement_ == Movement::Down || movement_ == Movement::DownFast))
    movement_ = Movement::Stop;
  if (std::optional<double> kills = screen_.Number(names::kKills)) {
    if (lastKills_ && *kills > *lastKills_) kills_.push_back({live_, *kills - *lastKills_});
    lastKills_ = kills;
  }
  if (std::vector<double> losses = screen_.NewLosses(); !losses.empty())
    losses_.push_back({live_, static_cast<double>(losses.size())});
  for (auto* events : {&losses_, &kills_})
    while (!events->empty() && events->front().at < live_ - kForget) events->pop_front();
  // Inside a planet's window the stop button shows a cooling quest's seconds left.
  if (int area = AreaShown(); area >= 1 && screen_.Shown(names::kQuestTimer))
    quests_[static_cast<size_t>(area - 1)].readyAt = live_ + screen_.Number(names::kQuestTimer).value_or(0);
  screen_.OnScreen("Mob", mobs_);
  screen_.OnScreen("Star", stars_);
}

void Autoplayer::Aim() {
  if (mobs_.empty()) return;
  auto nearest = std::min_element(mobs_.begin(), mobs_.end(), [](const Sighting& a, const Sighting& b) {
    return a.distance < b.distance;
  });
  auto giant =
      std::find_if(mobs_.begin(), mobs_.end(), [](const Sighting& s) { return s.size >= kGiantSize; });
  if (fight_ && !fight_->inView && giant != mobs_.end()) fight_->inView = live_;
  const bool atGiant = giant != mobs_.end() && nearest->distance > kCloseThreat;
  const Sighting& target = atGiant ? *giant : *nearest;
  if (target.distance <= 0) return;
  const core::Vec2 point{target.position.x / target.distance * kPointerRadius,
                         target.position.y / target.distance * kPointerRadius};
  if (pointer_ && Degrees(*pointer_, point) < kReaimDegrees) return;
  pointer_ = point;
  hands_.Point(
      now_, point,
      atGiant ? "aim at the giant meteor" : Format("aim at the nearest meteor, %.1f away", target.distance));
}

bool Autoplayer::UseSkills() {
  const bool bigBangReady = screen_.Fill(names::kBigBang).value_or(0) >= 1.0f;  // full only once it is ready
  const bool giantInView =
      std::any_of(mobs_.begin(), mobs_.end(), [](const Sighting& s) { return s.size >= kGiantSize; });
  if (bigBangReady && (mobs_.size() >= kCrowd || giantInView))
    return Press("PlayerMove.BigBangAct",
                 giantInView ? std::string("BigBang on the giant meteor")
                             : Format("BigBang on %.0f meteors", static_cast<double>(mobs_.size())));

  if (screen_.AnimationState(names::kStarWarning) == "Warn_Warn" && live_ >= showerUntil_) {
    showerUntil_ = live_ + kShowerSeconds;
    barrierRaised_ = false;
    starsSeen_ = false;
    lastStarDistance_ = 0;
  }
  if (live_ >= showerUntil_) return false;
  if (stars_.empty()) {
    if (starsSeen_) showerUntil_ = live_;  // the shower has passed
    return false;
  }
  starsSeen_ = true;
  if (barrierRaised_) return false;
  double nearest = 1e9;
  for (const Sighting& star : stars_) nearest = std::min<double>(nearest, star.distance);
  double speed = kStarSpeedGuess;
  if (lastStarDistance_ > nearest && now_ > lastStarLook_)
    speed = (lastStarDistance_ - nearest) / (now_ - lastStarLook_);
  lastStarDistance_ = nearest;
  lastStarLook_ = now_;
  // Raise the shield just before the first star touches: they all arrive within a moment.
  const double lead = std::min(0.5 * barrierSeconds_, 0.5);
  const bool barrierReady = screen_.Fill(names::kBarrier).value_or(0) >= 1.0f;  // full only once it is ready
  if (barrierReady && (nearest - kStarReach) <= speed * lead) {
    barrierRaised_ = true;
    return Press("PlayerMove.BarrierAct",
                 Format("barrier: %.0f stars arriving", static_cast<double>(stars_.size())));
  }
  return false;
}

bool Autoplayer::WantShop() const {
  const double since = live_ - lastShop_;
  if (since < kShopAtLeast || live_ < showerUntil_) return false;  // not with a star shower on its way
  const double money = screen_.Number(names::kMoney).value_or(0);
  return (savingFor_ > 0 && money >= savingFor_) || since >= kShopEvery;
}

void Autoplayer::Travel() {
  if (QuestErrand()) return;
  HoldFrontier();
}

bool Autoplayer::QuestErrand() {
  if (!errand_) {
    // The richest quest it can win, on a planet no farther out than the frontier it holds.
    for (size_t i = 0; i < quests_.size(); ++i) {
      const Quest& q = quests_[i];
      if (q.lightYears > frontier_ + 0.5 || q.readyAt > live_ || FightSeconds(q) > kQuestFightSeconds)
        continue;
      if (!errand_ || q.lightYears > quests_[*errand_].lightYears) errand_ = static_cast<int>(i);
    }
    if (!errand_) return false;
  }
  Quest& quest = quests_[static_cast<size_t>(*errand_)];
  if (AreaShown() == quest.area) {
    if (screen_.Shown(names::kQuestTimer)) {
      errand_.reset();  // still cooling down (Observe noted until when)
      return false;
    }
    if (movement_ != Movement::Stop)
      SetMovement(Movement::Stop, std::string("stop at ") + quest.planet + " for its quest");
    else
      Press("GMMove.MoveStop", std::string("ask for the quest of ") + quest.planet);
    return true;
  }
  MoveToward(quest.lightYears, std::string("on the way to the quest of ") + quest.planet);
  return true;
}

void Autoplayer::HoldFrontier() {
  const double leaked = EventsSince(losses_, kLeakWindow);
  const double killed = EventsSince(kills_, kLeakWindow);
  const double crowd = Fire(ExpectedArmour(lightYears_)).crowd;
  if (lightYears_ > 0 && leaked >= 3 && leaked > kRetreatShare * (leaked + killed) &&
      live_ - lastRetreat_ >= kRetreatPause) {
    frontier_ = std::max(0.0, lightYears_ - std::max(1.0, 0.03 * lightYears_));
    lastRetreat_ = live_;
    retreatDps_ = crowd;
    MoveToward(frontier_, Format("%.0f of %.0f meteors got through in the last minute: back to %.1f", leaked,
                                 leaked + killed, frontier_));
    return;
  }
  const double calmLeaks = EventsSince(losses_, kCalmWindow);
  const bool calm = calmLeaks <= kCalmShare * EventsSince(kills_, kCalmWindow);
  const bool mayRetry = live_ - lastRetreat_ >= kRetryAfter || crowd >= kRetryWithFire * retreatDps_;
  if (calm && mayRetry && std::fabs(lightYears_ - frontier_) < 0.5 && live_ - lastAdvance_ >= kAdvancePause) {
    frontier_ = std::max(frontier_, lightYears_) + std::max(1.0, 0.02 * lightYears_);
    // Not inside a planet's window: stopping there asks for its quest.
    for (const Quest& q : quests_)
      if (std::fabs(frontier_ - q.lightYears) < kBesideWindow) frontier_ = q.lightYears - kBesideWindow;
    lastAdvance_ = live_;
    MoveToward(frontier_, Format("the weapons keep up (%.0f got through in %.0f s): on to %.1f", calmLeaks,
                                 kCalmWindow, frontier_));
    return;
  }
  MoveToward(frontier_, Format("hold %.1f light-years", frontier_));
}

void Autoplayer::MoveToward(double target, const std::string& why) {
  const double delta = target - lightYears_;
  if (std::fabs(delta) < 0.05) {
    SetMovement(Movement::Stop, why);
    return;
  }
  if (std::fabs(delta) > kWarpFrom && WarpTo(target, why)) return;
  const bool fast = std::fabs(delta) > kFastFrom;
  SetMovement(
      delta > 0 ? (fast ? Movement::UpFast : Movement::Up) : (fast ? Movement::DownFast : Movement::Down),
      why);
}

void Autoplayer::SetMovement(Movement wanted, const std::string& why) {
  if (movement_ == wanted) return;
  // The up and down buttons start the normal speed; pressed again they switch to fast.
  const bool up = wanted == Movement::Up || wanted == Movement::UpFast;
  if (wanted == Movement::Stop) {
    if (Press("GMMove.MoveStop", why)) movement_ = Movement::Stop;
    return;
  }
  const Movement normal = up ? Movement::Up : Movement::Down;
  if (!Press(up ? "GMMove.MoveUp" : "GMMove.MoveDown", why)) return;
  movement_ = movement_ == normal ? (up ? Movement::UpFast : Movement::DownFast) : normal;
}

bool Autoplayer::WarpTo(double target, const std::string& why) {
  if (!screen_.Shown(names::kWarpButton) || target > warpRange_ || target < 0) return false;
  if (!Press("PlayerMove.OpenWarp", why + " (by warp)")) return false;
  warpTarget_ = target;
  warpTyped_ = false;
  return true;
}

}  // namespace app
