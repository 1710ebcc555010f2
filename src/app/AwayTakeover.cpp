#include "app/AwayTakeover.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

#include "app/Device.hpp"
#include "app/Game.hpp"
#include "core/Tags.hpp"
#include "platform/GameObject.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "scene/AwayPanel.hpp"
#include "state/GameState.hpp"

namespace app {

namespace {

// A catch-up shorter than this shows no progress.
constexpr double kProgressAfterSeconds = 0.5;
// A slice of catch-up between two frames takes at most this long.
constexpr double kLongestSliceSeconds = 0.1;

scene::AwayPanel* AwayPanelOf(eng::Scene& scene) {
  eng::GameObject* desktop = scene.FindByName("Desktop");
  return desktop != nullptr ? desktop->GetComponent<scene::AwayPanel>() : nullptr;
}

bool RunIsLive(eng::Scene& scene) {
  eng::GameObject* gm = scene.FindWithTag(core::kTagGM);
  const GMMove* run = gm != nullptr ? gm->GetComponent<GMMove>() : nullptr;
  return run == nullptr || run->GameStart();
}

}  // namespace

AwayTakeover::AwayTakeover(Game& game, Device& device, const AwayConfig& config, std::ostream& err)
    : game_(game), device_(device), config_(config), err_(err) {}

// A catch-up still under way ends with its rest owed (CatchUp's own end), so the game must outlive this.
AwayTakeover::~AwayTakeover() = default;

int64_t AwayTakeover::NowMs() const {
  return AwayClock::Milliseconds(device_.Os().Now());
}

bool AwayTakeover::TakeFrame(double frameSeconds) {
  if (!catchUp_) return false;
  eng::Scene& scene = game_.scene();
  // The observers and the player's input wait for its end (the back key skips to the estimate).
  scene::AwayPanel* panel = AwayPanelOf(scene);
  if (scene.services().input.BackDown() || (panel != nullptr && panel->skipAsked)) catchUp_->Skip();
  scene.services().input.EndFrame();
  // Half of a frame at least: where frames come slowly (a busy page) the slices grow with them.
  const double slice = std::clamp(frameSeconds / 2, config_.sliceSeconds, kLongestSliceSeconds);
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(slice));
  if (catchUp_->Run(until)) {
    EndCatchUp(true);
  } else if (panel != nullptr && catchUp_->WallSeconds() > kProgressAfterSeconds) {
    const double speed = catchUp_->Speed(), left = catchUp_->TotalSeconds() - catchUp_->PlayedSeconds();
    double wallLeft = speed > 0 ? left / speed : 0;
    if (config_.budgetSeconds) wallLeft = std::min(wallLeft, std::max(0.0, *config_.budgetSeconds - catchUp_->WallSeconds()));
    panel->ShowProgress(catchUp_->PlayedSeconds(), catchUp_->TotalSeconds(), speed, wallLeft);
  }
  ShowWelcome();
  device_.EndFrame(scene, frameSeconds);
  lastFrameWallMs_ = NowMs();
  return true;
}

bool AwayTakeover::Credit(double seconds) {
  if (!started_ || catchUp_ || !(seconds > 0)) return false;
  const int64_t now = NowMs();
  const double credited = std::min(seconds, kAwayCapSeconds);
  StartCatchUp(credited, now - std::llround(credited * 1000), now, false);
  catchUp_->report().awaySeconds = seconds;
  return true;
}

void AwayTakeover::AfterFrame(double frameSeconds) {
  const int64_t now = NowMs();
  eng::PrefStore* prefs = game_.services().prefs;
  if (!started_) {
    // The start-up frame has loaded the stored game: the time since it was accounted for is played now.
    started_ = true;
    std::optional<double> span;
    std::optional<int64_t> saved;  // set in two steps: GCC 12 -Os takes the one-line form for uninitialised
    if (prefs != nullptr) saved = AwayClock::SavedAt(*prefs);
    // What a catch-up cut short still owes comes first; the wall clock covers it by itself.
    const double owed = prefs != nullptr ? AwayClock::Owed(*prefs) : 0;
    if (config_.forcedSeconds) {
      span = *config_.forcedSeconds + (config_.wallClock ? 0 : owed);
    } else if (saved && *saved > now) {
      // The clock was set back: nothing is credited, and the later time stays the one kept.
      highWaterMs_ = *saved;
      AwayReport report;
      report.clockSetBack = true;
      report_ = report;
      if (!clockSetBackSaid_)
        err_ << "orbalune: the clock reads " << DurationText((*saved - now) / 1000.0)
             << " earlier than the last save: no time away is credited until it passes that time\n";
      clockSetBackSaid_ = true;
    } else if (saved) {
      span = static_cast<double>(now - *saved) / 1000.0;
    }
    if (span && *span > 0) {
      const double credited = std::min(*span, kAwayCapSeconds);
      StartCatchUp(credited, now - std::llround(credited * 1000), now, true);
      catchUp_->report().awaySeconds = *span;
      catchUp_->report().resumed = owed > 0;
    }
  } else if (!catchUp_ && config_.gaps) {
    // A frame is cut at a fraction of a second; a longer gap (the machine slept) is time away too.
    const int64_t gap = now - lastFrameWallMs_ - std::llround(frameSeconds * 1000);
    if (gap > kAwayGapMs) {
      const double credited = std::min(gap / 1000.0, kAwayCapSeconds);
      StartCatchUp(credited, now - std::llround(credited * 1000), now, false);
      catchUp_->report().awaySeconds = gap / 1000.0;
    }
  }
  lastFrameWallMs_ = now;
  if (catchUp_ && config_.sliceSeconds <= 0) {
    catchUp_->Run(std::chrono::steady_clock::time_point::max());
    EndCatchUp(true);
  }
  ShowWelcome();
  // With the once-a-second save: the time the stored game is accounted for.
  if (!catchUp_ && prefs != nullptr && device_.Seconds() >= nextClockWrite_) {
    AwayClock::Write(*prefs, game_.scene(), std::max(now, highWaterMs_));
    nextClockWrite_ = std::floor(device_.Seconds()) + 1;
  }
}

void AwayTakeover::StartCatchUp(double seconds, int64_t startMs, int64_t nowMs, bool startup) {
  catchUpFromStart_ = startup;
  catchUp_ = std::make_unique<CatchUp>(game_, seconds, startMs, nowMs, config_.budgetSeconds, startup);
}

void AwayTakeover::ShowWelcome() {
  if (!welcomeDue_) return;
  eng::Scene& scene = game_.scene();
  // After the title (the run is live), or at once when it was live all along.
  if (catchUpFromStart_ && !RunIsLive(scene)) return;
  if (scene::AwayPanel* panel = AwayPanelOf(scene)) {
    scene::AwayShown shown;
    shown.awaySeconds = welcomeDue_->awaySeconds;
    shown.exactSeconds = welcomeDue_->exactSeconds;
    shown.estimatedSeconds = welcomeDue_->estimatedSeconds;
    shown.money = welcomeDue_->gains.money;
    shown.kills = welcomeDue_->gains.kills;
    shown.reached = welcomeDue_->gains.reached;
    shown.stones = welcomeDue_->gains.stones;
    shown.powerStones = welcomeDue_->gains.powerStones;
    shown.starsMet = welcomeDue_->gains.starsMet;
    shown.earned = welcomeDue_->gains.earned;
    shown.lost = welcomeDue_->gains.lost;
    const state::GameState& game = scene.Shared<state::GameState>();
    shown.lightYear = game.run.LightYear;
    shown.stonesWaiting = game.wallet.Stone;
    panel->ShowWelcome(shown);
  }
  welcomeDue_.reset();
}

void AwayTakeover::EndCatchUp(bool estimate) {
  AwayReport report = catchUp_->End(estimate);
  catchUp_.reset();
  // Closed mid-way, the panel stays as the last frame showed it.
  if (scene::AwayPanel* panel = AwayPanelOf(game_.scene()); panel != nullptr && estimate) {
    panel->HideProgress();
    panel->skipAsked = false;
  }
  if (estimate && report.awaySeconds >= kAwayShownSeconds) welcomeDue_ = report;
  lastFrameWallMs_ = NowMs();
  if (report_ && report_->clockSetBack) report.clockSetBack = true;
  // The summary keeps the absence: a stall inside the session does not hide the start's catch-up.
  if (!report_ || report.awaySeconds >= kAwayShownSeconds) report_ = report;
  if (report.awaySeconds < kAwayShownSeconds) return;  // a stall, not an absence: nothing to say
  err_ << "orbalune: time away " << DurationText(report.awaySeconds) << ": " << DurationText(report.exactSeconds)
       << " played exactly";
  if (report.estimatedSeconds > 0) err_ << ", " << DurationText(report.estimatedSeconds) << " estimated";
  if (!estimate && report.exactSeconds < report.seconds) err_ << ", the rest is played at the next start";
  err_ << " (" << DurationText(report.catchUpWallSeconds) << " of catching up)\n";
}

void AwayTakeover::WriteAccountedTime() {
  eng::PrefStore* prefs = game_.services().prefs;
  if (prefs == nullptr || !started_) return;
  AwayClock::Write(*prefs, game_.scene(), catchUp_ ? catchUp_->AccountedUntilMs() : std::max(NowMs(), highWaterMs_));
}

void AwayTakeover::Finish() {
  if (catchUp_) {
    EndCatchUp(false);  // closed while catching up: the rest is owed to the next start
  } else if (started_) {
    if (eng::PrefStore* prefs = game_.services().prefs)
      AwayClock::Write(*prefs, game_.scene(), std::max(NowMs(), highWaterMs_));
  }
}

}  // namespace app
