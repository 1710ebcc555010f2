/*
 * Carries one run from its start to its exit code: the constructor builds the game on the device,
 * Step plays one device frame, and Finish saves, gathers the facts of the run and settles the
 * code. The game, the device and the observers meet only through the scene and the Frame handed
 * around in Step. Finish stores its code in exitCode_, which ends stepping and answers later
 * calls. Problems met in Finish raise the code but do not cut the remaining steps short.
 */
#include "app/Session.hpp"

#include <ostream>

#include "app/AwayTakeover.hpp"
#include "app/InputRecorder.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "app/StatisticsKeeper.hpp"
#include "app/TextFile.hpp"

namespace app {

namespace {

// `os` comes in apart from the device because a recorded session passes its wrapper here, not the
// device's own Os.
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
    // Swapped before the game is built, so that the game holds the wrapper from its first call on.
    os = recordingOs_.get();
  }
  game_ = std::make_unique<Game>(data, ConfigOf(config_, *device_, *os));
  if (recorder_) game_->services().inputLog = recorder_.get();
  if (config_.away.enabled) away_ = std::make_unique<AwayTakeover>(*game_, *device_, config_.away, err_);
  statistics_ = std::make_unique<StatisticsKeeper>(*game_, config_.dataDir, err_);
  device_->Attach(game_->scene());
  // Taken last, so the wall time in the facts leaves out the building of the game.
  wallStart_ = std::chrono::steady_clock::now();
}

// The observers and the device's hold on the scene go before the game they look at.
Session::~Session() {
  watches_.clear();
  inputs_.clear();
  device_->Detach();
  away_.reset();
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
  if (away_ && away_->TakeFrame(*seconds)) {
    // A frame the takeover played still counts in frames_, though no observer or recorder sees it,
    // so the indices observers get can jump.
    ++frames_;
    return !game_->services().os->quitRequested;
  }
  // The index is the count of frames before this one: in the third frame it is 2, and still 2 in
  // AfterFrame, when frames_ is already 3. Only deviceSeconds is refreshed in between, from the
  // frame's start to its end.
  Frame frame{frames_, *seconds, device_->Seconds()};
  for (auto& observer : inputs_) observer->BeforeFrame(scene, frame);
  if (recorder_) recorder_->BeforeFrame(scene, frame);
  for (auto& observer : watches_) observer->BeforeFrame(scene, frame);
  scene.Frame(*seconds);
  statistics_->Played(*seconds);
  device_->EndFrame(scene, *seconds);
  frame.deviceSeconds = device_->Seconds();
  ++frames_;
  for (auto& observer : inputs_) observer->AfterFrame(scene, frame);
  if (recorder_) recorder_->AfterFrame(scene, frame);
  for (auto& observer : watches_) observer->AfterFrame(scene, frame);
  if (away_) away_->AfterFrame(*seconds);
  return !game_->services().os->quitRequested;
}

bool Session::CreditAway(double seconds) {
  return away_ && away_->Credit(seconds);
}

bool Session::SaveNow() {
  // The accounted time and the statistics go first, so that the flush comes after both; the result
  // speaks for the game's save alone.
  if (away_) away_->WriteAccountedTime();
  statistics_->Save();
  return game_->SaveAndFlush();
}

int Session::Finish() {
  if (exitCode_) return *exitCode_;
  device_->Stop();
  if (away_) away_->Finish();
  const bool saved = game_->SaveAndFlush();  // false: said on stderr; the exit status says it too
  statistics_->Save();
  if (away_) facts_.away = away_->report();
  facts_.frames = frames_;
  facts_.simulatedSeconds = device_->Seconds();
  facts_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  facts_.quit = game_->services().os->quitRequested;
  // Must follow the save above, since this hash reads the saved games and service records back
  // from the data directory.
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
  // An observer can raise the code but not lower it: after a failed save (1), a verdict of 0
  // leaves 1 and a verdict of 2 makes it 2.
  for (auto* stage : {&inputs_, &watches_})
    for (auto& observer : *stage) code = std::max(code, observer->Finish(facts_, out_, err_));
  exitCode_ = code;
  return code;
}

}  // namespace app
