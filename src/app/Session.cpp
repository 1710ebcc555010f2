#include "app/Session.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>

#include "app/InputRecorder.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "core/Tags.hpp"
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

GameConfig ConfigOf(const SessionConfig& config, Device& device, eng::Os& os) {
  GameConfig game{config.dataDir, config.seed, config.servicesMode, &os, &device.Audio()};
  game.minimumFlushInterval = device.MinimumFlushInterval();
  game.waitForServices = device.WaitsForServices();
  game.language = config.language;
  return game;
}

}  // namespace

Session::Session(std::unique_ptr<Device> device, const scene::SceneData& data, const SessionConfig& config,
                 std::ostream& out, std::ostream& err)
    : device_(std::move(device)), config_(config), out_(out), err_(err) {
  eng::Os* os = &device_->Os();
  if (config_.record) {
    recorder_ = std::make_unique<InputRecorder>(
        *config_.record, RecordingStart(config_.seed, config_.servicesText, config_.sceneFile,
                                        config_.dataDir, *config_.record));
    recordingOs_ = std::make_unique<ClockRecordingOs>(*os, *recorder_);
    os = recordingOs_.get();
  }
  game_ = std::make_unique<Game>(data, ConfigOf(config_, *device_, *os));
  if (recorder_) game_->services().inputLog = recorder_.get();
  device_->Attach(game_->scene());
  wallStart_ = std::chrono::steady_clock::now();
}

// The observers and the device's hold on the scene go before the game they look at.
Session::~Session() {
  watches_.clear();
  inputs_.clear();
  device_->Detach();
  game_.reset();
}

void Session::Observe(std::unique_ptr<FrameObserver> observer, Stage stage) {
  (stage == Stage::Input ? inputs_ : watches_).push_back(std::move(observer));
}

bool Session::Step() {
  if (exitCode_ || game_->services().os->quitRequested) return false;
  eng::Scene& scene = game_->scene();
  const std::optional<double> seconds = device_->BeginFrame(scene);
  if (!seconds) return false;
  if (catchUp_) {
    // Time away is being played in slices between the device's frames: the frame shows it, the
    // observers and the player's input wait for its end (the back key skips to the estimate).
    scene::AwayPanel* panel = AwayPanelOf(scene);
    if (scene.services().input.BackDown() || (panel != nullptr && panel->skipAsked)) catchUp_->Skip();
    scene.services().input.EndFrame();
    // Half of a frame at least: where frames come slowly (a busy page) the slices grow with them.
    const double slice = std::clamp(*seconds / 2, config_.away.sliceSeconds, kLongestSliceSeconds);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(slice));
    if (catchUp_->Run(until)) {
      EndCatchUp(true);
    } else if (panel != nullptr && catchUp_->WallSeconds() > kProgressAfterSeconds) {
      const double speed = catchUp_->Speed(), left = catchUp_->TotalSeconds() - catchUp_->PlayedSeconds();
      double wallLeft = speed > 0 ? left / speed : 0;
      if (config_.away.budgetSeconds) wallLeft = std::min(wallLeft, std::max(0.0, *config_.away.budgetSeconds - catchUp_->WallSeconds()));
      panel->ShowProgress(catchUp_->PlayedSeconds(), catchUp_->TotalSeconds(), speed, wallLeft);
    }
    ShowAway();
    device_->EndFrame(scene, *seconds);
    lastFrameWallMs_ = NowMs();
    ++frames_;
    return !game_->services().os->quitRequested;
  }
  Frame frame{frames_, *seconds, device_->Seconds()};
  for (auto& observer : inputs_) observer->BeforeFrame(scene, frame);
  if (recorder_) recorder_->BeforeFrame(scene, frame);
  for (auto& observer : watches_) observer->BeforeFrame(scene, frame);
  scene.Frame(*seconds);
  device_->EndFrame(scene, *seconds);
  frame.deviceSeconds = device_->Seconds();
  ++frames_;
  for (auto& observer : inputs_) observer->AfterFrame(scene, frame);
  if (recorder_) recorder_->AfterFrame(scene, frame);
  for (auto& observer : watches_) observer->AfterFrame(scene, frame);
  if (config_.away.enabled) AwayAfterFrame(*seconds);
  return !game_->services().os->quitRequested;
}

int64_t Session::NowMs() const {
  return AwayClock::Milliseconds(device_->Os().Now());
}

void Session::AwayAfterFrame(double frameSeconds) {
  const int64_t now = NowMs();
  eng::PrefStore* prefs = game_->services().prefs;
  if (!awayStarted_) {
    // The start-up frame has loaded the stored game: the time since it was accounted for is played now.
    awayStarted_ = true;
    std::optional<double> span;
    std::optional<int64_t> saved;  // set in two steps: GCC 12 -Os takes the one-line form for uninitialised
    if (prefs != nullptr) saved = AwayClock::SavedAt(*prefs);
    // What a catch-up cut short still owes comes first; the wall clock covers it by itself.
    const double owed = prefs != nullptr ? AwayClock::Owed(*prefs) : 0;
    if (config_.away.forcedSeconds) {
      span = *config_.away.forcedSeconds + (config_.away.wallClock ? 0 : owed);
    } else if (saved && *saved > now) {
      // The clock was set back: nothing is credited, and the later time stays the one kept.
      highWaterMs_ = *saved;
      AwayReport report;
      report.clockSetBack = true;
      away_ = report;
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
  } else if (!catchUp_ && config_.away.gaps) {
    // A frame is cut at a fraction of a second; a longer gap (the machine slept) is time away too.
    const int64_t gap = now - lastFrameWallMs_ - std::llround(frameSeconds * 1000);
    if (gap > kAwayGapMs) {
      const double credited = std::min(gap / 1000.0, kAwayCapSeconds);
      StartCatchUp(credited, now - std::llround(credited * 1000), now, false);
      catchUp_->report().awaySeconds = gap / 1000.0;
    }
  }
  lastFrameWallMs_ = now;
  if (catchUp_ && config_.away.sliceSeconds <= 0) {
    catchUp_->Run(std::chrono::steady_clock::time_point::max());
    EndCatchUp(true);
  }
  ShowAway();
  // With the once-a-second save: the time the stored game is accounted for.
  if (!catchUp_ && prefs != nullptr && device_->Seconds() >= nextClockWrite_) {
    AwayClock::Write(*prefs, game_->scene(), std::max(now, highWaterMs_));
    nextClockWrite_ = std::floor(device_->Seconds()) + 1;
  }
}

void Session::StartCatchUp(double seconds, int64_t startMs, int64_t nowMs, bool startup) {
  catchUpFromStart_ = startup;
  catchUp_ = std::make_unique<CatchUp>(*game_, seconds, startMs, nowMs, config_.away.budgetSeconds, startup);
}

void Session::ShowAway() {
  if (!welcomeDue_) return;
  eng::Scene& scene = game_->scene();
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

void Session::EndCatchUp(bool estimate) {
  AwayReport report = catchUp_->End(estimate);
  catchUp_.reset();
  // Closed mid-way, the panel stays as the last frame showed it.
  if (scene::AwayPanel* panel = AwayPanelOf(game_->scene()); panel != nullptr && estimate) {
    panel->HideProgress();
    panel->skipAsked = false;
  }
  if (estimate && report.awaySeconds >= kAwayShownSeconds) welcomeDue_ = report;
  lastFrameWallMs_ = NowMs();
  if (away_ && away_->clockSetBack) report.clockSetBack = true;
  // The summary keeps the absence: a stall inside the session does not hide the start's catch-up.
  if (!away_ || report.awaySeconds >= kAwayShownSeconds) away_ = report;
  if (report.awaySeconds < kAwayShownSeconds) return;  // a stall, not an absence: nothing to say
  err_ << "orbalune: time away " << DurationText(report.awaySeconds) << ": " << DurationText(report.exactSeconds)
       << " played exactly";
  if (report.estimatedSeconds > 0) err_ << ", " << DurationText(report.estimatedSeconds) << " estimated";
  if (!estimate && report.exactSeconds < report.seconds) err_ << ", the rest is played at the next start";
  err_ << " (" << DurationText(report.catchUpWallSeconds) << " of catching up)\n";
}

bool Session::SaveNow() {
  if (eng::PrefStore* prefs = game_->services().prefs; prefs != nullptr && config_.away.enabled && awayStarted_)
    AwayClock::Write(*prefs, game_->scene(), catchUp_ ? catchUp_->AccountedUntilMs() : std::max(NowMs(), highWaterMs_));
  return game_->SaveAndFlush();
}

int Session::Finish() {
  if (exitCode_) return *exitCode_;
  device_->Stop();
  if (catchUp_) {
    EndCatchUp(false);  // closed while catching up: the rest is owed to the next start
  } else if (config_.away.enabled && awayStarted_) {
    if (eng::PrefStore* prefs = game_->services().prefs)
      AwayClock::Write(*prefs, game_->scene(), std::max(NowMs(), highWaterMs_));
  }
  const bool saved = game_->SaveAndFlush();  // false: said on stderr; the exit status says it too
  facts_.away = away_;
  facts_.frames = frames_;
  facts_.simulatedSeconds = device_->Seconds();
  facts_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  facts_.quit = game_->services().os->quitRequested;
  facts_.stateHash = GameStateHash(game_->scene(), config_.dataDir);
  facts_.interfaceHash = InterfaceHash(game_->scene());

  int code = saved ? 0 : 1;
  const eng::Scene& scene = game_->scene();
  if (config_.screenshot) {
    std::string why;
    if (!device_->Screenshot(scene, *config_.screenshot, why)) {
      err_ << "orbalune: no screenshot: " << why << "\n";
      code = 1;
    }
  }
  if (device_->PrintsSummaryLine()) out_ << SummaryLine(scene, facts_) << "\n";
  if (config_.summary && !WriteTextFile(*config_.summary, SummaryJson(scene, facts_), err_)) code = 1;
  if (recorder_) {
    try {
      recorder_->End(facts_.stateHash, facts_.interfaceHash);
    } catch (const RecordingError& e) {
      err_ << "orbalune: --record: " << e.what() << "\n";
      code = 1;
    }
  }
  for (auto* stage : {&inputs_, &watches_})
    for (auto& observer : *stage) code = std::max(code, observer->Finish(facts_, out_, err_));
  exitCode_ = code;
  return code;
}

bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    err << "orbalune: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace app
