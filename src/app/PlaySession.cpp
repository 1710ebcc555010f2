#include "app/PlaySession.hpp"

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/DataDirectory.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/HealthCheck.hpp"
#include "app/Recording.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Session.hpp"
#include "app/SessionSetup.hpp"
#include "app/WindowDevice.hpp"
#include "app/autoplay/AutoplayObservers.hpp"
#include "platform/DirectoryLock.hpp"
#include "platform/DurableFile.hpp"
#include "platform/ServicesMode.hpp"
#include "platform/sdl/MessageBox.hpp"

namespace app {

namespace {

// Everything that can be checked before the game starts.
struct Prepared {
  scene::SceneData data;
  std::vector<ScriptCommand> commands;
  std::string scriptName;
  eng::ServicesMode servicesMode;
};

// False after a message on `err`.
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

std::unique_ptr<Device> OpenDevice(const PlayOptions& options, std::ostream& err) {
  if (!options.headless) return WindowDevice::Open(options, err);
  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  return std::make_unique<HeadlessDevice>(seconds, options.speed, TerminalProgress(err, seconds),
                                          options.size.value_or(PixelSize{}));
}

SessionConfig ConfigOf(const PlayOptions& options, const std::filesystem::path& dataDir, const Prepared& prepared,
                       const scene::DesktopSettings* window) {
  SessionChoices choices;
  choices.dataDir = dataDir;
  choices.seed = options.seed;
  choices.servicesMode = prepared.servicesMode;
  choices.servicesText = options.services;
  choices.sceneFile = options.sceneFile;
  choices.record = options.record;
  choices.summary = options.summary;
  choices.screenshot = options.screenshot;
  choices.language = options.language.value_or("ko");
  choices.offlineProgress = window != nullptr && window->offlineProgress;
  choices.catchUpBudget = options.catchUpBudget ? options.catchUpBudget : (window ? window->catchUpBudget : std::nullopt);
  choices.forcedAway = options.away;
  return SessionConfigFor(options.headless ? Player::Headless : Player::Window, choices);
}

// Says why the game could not start: on stderr, and for a window in a message box as well (started
// from the desktop's menu, nobody reads its stderr). `said` holds the lines; the box shows the last one.
int StartFailed(const PlayOptions& options, std::ostream& err, const std::string& said, int exitCode) {
  err << said;
  if (options.headless) return exitCode;
  std::string line = said.substr(0, said.find_last_not_of('\n') + 1);
  line = line.substr(line.find_last_of('\n') + 1);
  if (line.rfind("orbalune: ", 0) == 0) line.erase(0, 10);
  eng::sdl::ShowStartFailure(line);
  return exitCode;
}

}  // namespace

int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out,
         std::ostream& err) {
  Prepared prepared;
  if (!Prepare(options, prepared, err)) return kExitUsage;
  try {
    if (const std::string note = EnsureDataDirectory(dataDir); !note.empty()) err << note << "\n";
  } catch (const std::exception& e) {
    return StartFailed(options, err, "orbalune: " + std::string(e.what()) + "\n", 1);
  }
  // One game per data directory: a second one would write over the first one's progress.
  auto lock = eng::DirectoryLock::Take(dataDir, options.headless ? "a headless run" : "a game in a window");
  if (const auto* why = std::get_if<std::string>(&lock))
    return StartFailed(options, err,
                       "orbalune: " + *why + "; only one game at a time can use a data directory (close the " +
                           "other one, or pass --data-dir with another directory)\n",
                       1);
  eng::RemoveStrayTemporaries(dataDir);  // what writers killed mid-write left
  std::ostringstream opening;
  std::unique_ptr<Device> device = OpenDevice(options, opening);
  if (!device) return StartFailed(options, err, opening.str(), 1);
  err << opening.str();
  // The window's "cloud" setting, unless the command line chose the services.
  if (options.services == "normal") {
    if (std::optional<std::string> server = device->SettingsServer()) prepared.servicesMode.server = server;
  }
  std::unique_ptr<Session> session;
  try {
    const auto* window = dynamic_cast<const WindowDevice*>(device.get());
    const SessionConfig config = ConfigOf(options, dataDir, prepared, window ? &window->startSettings() : nullptr);
    session = std::make_unique<Session>(std::move(device), prepared.data, config, out,
                                        err);
  } catch (const RecordingError& e) {
    err << "orbalune: --record: " << e.what() << "\n";
    return 1;
  }

  // Input first (the script, or the autoplayer), then what only looks.
  auto script = std::make_unique<ScriptPlayer>(std::move(prepared.commands), prepared.scriptName, err);
  // Script lines that cannot work in the built scene stop the start, naming them.
  const std::vector<std::string> problems = script->Check(session->scene());
  for (const std::string& problem : problems) err << problem << "\n";
  if (!problems.empty()) return kExitUsage;
  session->Observe(std::move(script), Session::Stage::Input);
  if (options.autoplay) {
    std::unique_ptr<AutoplayObserver> player = AutoplayObserver::Open(session->scene(), options.autoplayLog, err);
    if (!player) return 1;
    session->Observe(std::move(player), Session::Stage::Input);
  }
  if (options.checkEvery)
    session->Observe(std::make_unique<HealthCheck>(session->game(), PrefsFile(dataDir), *options.checkEvery, out),
                     Session::Stage::Watch);
  if (options.report)
    session->Observe(std::make_unique<ReportObserver>(session->scene(), options.report), Session::Stage::Watch);

  while (session->Step()) {
  }
  return session->Finish();
}

}  // namespace app
