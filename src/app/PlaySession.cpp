#include "app/PlaySession.hpp"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <ostream>

#include "app/DataDirectory.hpp"
#include "app/Game.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/HealthCheck.hpp"
#include "app/InputRecorder.hpp"
#include "app/Script.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "platform/ServicesMode.hpp"
#include "platform/headless/CountingAudio.hpp"
#include "platform/headless/HeadlessClock.hpp"

namespace app {

namespace {

// A full-speed run passes a game second in well under a millisecond; writing the store (a new file,
// flushed and renamed) every game second would cost more than the game itself.
constexpr std::chrono::milliseconds kFastRunFlushInterval{200};

// Everything that can be checked before the game starts; false after a message on `err`.
struct Prepared {
  scene::SceneData data;
  std::vector<ScriptCommand> commands;
  std::string scriptName;
  eng::ServicesMode servicesMode;
};

bool Prepare(const PlayOptions& options, Prepared& prepared, std::ostream& err) {
  try {
    prepared.data = scene::LoadSceneData(options.sceneFile);
    if (options.autostart) prepared.commands = AutostartCommands();
    if (options.script) {
      prepared.scriptName = options.script->string();
      std::vector<ScriptCommand> script = LoadScript(*options.script);
      // Autostart's presses come first: the script's own time-0 lines follow them.
      prepared.commands.insert(prepared.commands.end(), script.begin(), script.end());
    }
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return false;
  }
  auto mode = eng::ParseServicesMode(options.services);
  if (auto* why = std::get_if<std::string>(&mode)) {
    err << "orbalune: --services " << options.services << ": " << *why << "\n";
    return false;
  }
  prepared.servicesMode = std::get<eng::ServicesMode>(mode);
  return true;
}

}  // namespace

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

int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  Prepared prepared;
  if (!Prepare(options, prepared, err)) return kExitUsage;
  if (options.screenshot) {
    err << "orbalune: screenshots are not available in this build yet\n";
    return 1;
  }
  try {
    EnsureDataDirectory(dataDir);
  } catch (const std::exception& e) {
    err << "orbalune: " << e.what() << "\n";
    return 1;
  }
  if (!options.headless)
    err << "orbalune: the window is not available in this build yet; playing headless instead\n";

  eng::VirtualClock clock;
  eng::HeadlessOs os(clock);
  eng::CountingAudio audio;
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<ClockRecordingOs> recordedOs;
  if (options.record) {
    try {
      recorder = std::make_unique<InputRecorder>(
          *options.record, RecordingStart(options.seed, options.services, options.sceneFile, dataDir, *options.record));
    } catch (const RecordingError& e) {
      err << "orbalune: --record: " << e.what() << "\n";
      return 1;
    }
    recordedOs = std::make_unique<ClockRecordingOs>(os, *recorder);
  }
  GameConfig config{dataDir, options.seed, prepared.servicesMode, recordedOs ? static_cast<eng::Os*>(recordedOs.get()) : &os, &audio};
  if (options.speed == Speed::Max) config.minimumFlushInterval = kFastRunFlushInterval;
  Game game(prepared.data, config);
  std::vector<FrameObserver*> observers;
  if (recorder) {
    game.services().inputLog = recorder.get();
    observers.push_back(recorder.get());
  }
  std::unique_ptr<HealthCheck> checks;
  if (options.checkEvery) {
    checks = std::make_unique<HealthCheck>(game, PrefsFile(dataDir), *options.checkEvery, out);
    observers.push_back(checks.get());
  }

  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (std::vector<std::string> problems = script.Check(game.scene()); !problems.empty()) {
    for (const std::string& problem : problems) err << problem << "\n";
    return kExitUsage;
  }
  ProgressBar progress(err, ::isatty(STDERR_FILENO) != 0, options.seconds.value_or(kDefaultHeadlessSeconds));
  RunFacts facts = RunHeadless(game, clock, script, options.seconds.value_or(kDefaultHeadlessSeconds), options.speed,
                               progress, err, observers);
  facts.stateHash = StateHash(game.scene(), dataDir);
  if (recorder) {
    try {
      recorder->End(facts.stateHash);
    } catch (const RecordingError& e) {
      err << "orbalune: --record: " << e.what() << "\n";
      return 1;
    }
  }
  out << SummaryLine(game.scene(), facts) << "\n";
  if (options.summary && !WriteTextFile(*options.summary, SummaryJson(game.scene(), facts), err)) return 1;
  if (checks && checks->Failed()) {
    err << "orbalune: a long-run check failed (see the lines above)\n";
    return 1;
  }
  return 0;
}

}  // namespace app

