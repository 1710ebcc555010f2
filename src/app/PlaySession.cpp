#include "app/PlaySession.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/DataDirectory.hpp"
#include "app/Game.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/HealthCheck.hpp"
#include "app/InputRecorder.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "app/Summary.hpp"
#include "app/WindowRunner.hpp"
#include "app/autoplay/HeadlessExtras.hpp"
#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/Settings.hpp"
#include "platform/ServicesMode.hpp"
#include "platform/headless/CountingAudio.hpp"
#include "platform/headless/HeadlessClock.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/Screenshot.hpp"
#include "platform/sdl/SdlAudio.hpp"

namespace app {

namespace {

// A full-speed run passes a game second in well under a millisecond; writing the store (a new file,
// flushed and renamed) every game second would cost more than the game itself.
constexpr std::chrono::milliseconds kFastRunFlushInterval{200};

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

// What a session may carry beside the game: a recorder of its input (with the clock readings going
// through it) and the long-run checks.
class Watchers {
 public:
  // The recording starts before the game is built, as it carries the data directory's files as they
  // were; false after a message on `err`.
  bool Start(const PlayOptions& options, const std::filesystem::path& dataDir, eng::Os& os, std::ostream& err) {
    if (!options.record) return true;
    try {
      recorder_ = std::make_unique<InputRecorder>(
          *options.record, RecordingStart(options.seed, options.services, options.sceneFile, dataDir, *options.record));
    } catch (const RecordingError& e) {
      err << "orbalune: --record: " << e.what() << "\n";
      return false;
    }
    os_ = std::make_unique<ClockRecordingOs>(os, *recorder_);
    return true;
  }
  // The operating system the game is to reach.
  eng::Os* Os(eng::Os& os) const { return os_ ? os_.get() : &os; }
  void Watch(Game& game, const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out) {
    if (recorder_) {
      game.services().inputLog = recorder_.get();
      observers_.push_back(recorder_.get());
    }
    if (options.checkEvery) {
      checks_ = std::make_unique<HealthCheck>(game, PrefsFile(dataDir), *options.checkEvery, out);
      observers_.push_back(checks_.get());
    }
  }
  const std::vector<FrameObserver*>& Observers() const { return observers_; }
  // After the run: the state hash into the facts, the recording closed. The exit code so far.
  int Finish(const Game& game, const std::filesystem::path& dataDir, RunFacts& facts, std::ostream& err) {
    facts.stateHash = StateHash(game.scene(), dataDir);
    int code = 0;
    if (recorder_) {
      try {
        recorder_->End(facts.stateHash);
      } catch (const RecordingError& e) {
        err << "orbalune: --record: " << e.what() << "\n";
        code = 1;
      }
    }
    if (checks_ && checks_->Failed()) {
      err << "orbalune: a long-run check failed (see the lines above)\n";
      code = 1;
    }
    return code;
  }

 private:
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<ClockRecordingOs> os_;
  std::unique_ptr<HealthCheck> checks_;
  std::vector<FrameObserver*> observers_;
};

// Script lines that cannot work in the built scene stop the start; false after naming them.
bool CheckScript(const ScriptPlayer& script, const Game& game, std::ostream& err) {
  std::vector<std::string> problems = script.Check(game.scene());
  for (const std::string& problem : problems) err << problem << "\n";
  return problems.empty();
}

// The end of a session: the summary line of a headless run, and the JSON summary when asked.
int Report(const PlayOptions& options, const Game& game, const RunFacts& facts, std::ostream& out,
           std::ostream& err) {
  if (options.headless) out << SummaryLine(game.scene(), facts) << "\n";
  if (options.summary && !WriteTextFile(*options.summary, SummaryJson(game.scene(), facts), err)) return 1;
  return 0;
}

int PlayHeadless(const PlayOptions& options, Prepared& prepared, const std::filesystem::path& dataDir,
                 std::ostream& out, std::ostream& err) {
  eng::VirtualClock clock;
  eng::HeadlessOs os(clock);
  eng::CountingAudio audio;
  Watchers watchers;
  if (!watchers.Start(options, dataDir, os, err)) return 1;
  GameConfig config{dataDir, options.seed, prepared.servicesMode, watchers.Os(os), &audio};
  if (options.speed == Speed::Max) config.minimumFlushInterval = kFastRunFlushInterval;
  config.waitForServices = true;
  Game game(prepared.data, config);
  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (!CheckScript(script, game, err)) return kExitUsage;
  watchers.Watch(game, options, dataDir, out);

  HeadlessExtras extras;  // the autoplayer and the balance report, when asked
  if (!extras.Open(options, game.scene(), err)) return 1;

  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  ProgressBar progress(err, ::isatty(STDERR_FILENO) != 0, seconds);
  RunFacts facts =
      RunHeadless(game, clock, script, seconds, options.speed, progress, err, extras.Around(watchers.Observers()));
  if (!extras.Finish(facts, err)) return 1;
  const int watched = watchers.Finish(game, dataDir, facts, err);
  if (options.screenshot) {
    PixelSize size = options.size.value_or(PixelSize{});
    std::string why;
    if (!eng::sdl::SaveScreenshot(game.scene(), size.width, size.height, *options.screenshot, why)) {
      err << "orbalune: no screenshot: " << why << "\n";
      Report(options, game, facts, out, err);
      return 1;
    }
  }
  return std::max(Report(options, game, facts, out, err), watched);
}

int PlayInWindow(const PlayOptions& options, Prepared& prepared, const std::filesystem::path& dataDir,
                 std::ostream& out, std::ostream& err) {
  std::string why;
  std::unique_ptr<eng::sdl::DrawResources> resources = eng::sdl::DrawResources::Create({}, why);
  if (!resources) {
    err << "orbalune: " << why << "\n";
    return 1;
  }
  const std::optional<std::filesystem::path> settingsFile = desktop::SettingsFile();
  const scene::DesktopSettings settings =
      settingsFile ? desktop::LoadSettings(*settingsFile, err) : scene::DesktopSettings{};
  std::unique_ptr<eng::sdl::SdlWindow> window =
      eng::sdl::SdlWindow::Open(desktop::WindowOptionsFor(settings, options), *resources, why);
  if (!window) {
    err << "orbalune: " << why << " (no display? play with --headless)\n";
    return 1;
  }
  err << "orbalune: drawing with " << window->rendererNote() << "\n";
  eng::DesktopOs os;
  eng::sdl::SdlAudio audio;
  Watchers watchers;
  if (!watchers.Start(options, dataDir, os, err)) return 1;
  Game game(prepared.data, GameConfig{dataDir, options.seed, prepared.servicesMode, watchers.Os(os), &audio});
  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (!CheckScript(script, game, err)) return kExitUsage;
  watchers.Watch(game, options, dataDir, out);
  desktop::DesktopSession session(*window, audio, settings, settingsFile, err);
  session.Attach(game.scene());
  std::vector<FrameObserver*> observers = watchers.Observers();
  observers.push_back(&session);
  RunFacts facts = RunWindow(game, *window, script, options.seconds, err, observers);
  const int watched = watchers.Finish(game, dataDir, facts, err);
  if (options.screenshot) {
    std::optional<eng::sdl::Pixels> frame = window->Capture(game.scene(), why);
    if (!frame || !eng::sdl::WritePixelsPng(*frame, *options.screenshot, why)) {
      err << "orbalune: no screenshot: " << why << "\n";
      Report(options, game, facts, out, err);
      return 1;
    }
  }
  return std::max(Report(options, game, facts, out, err), watched);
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

int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out,
         std::ostream& err) {
  Prepared prepared;
  if (!Prepare(options, prepared, err)) return kExitUsage;
  try {
    EnsureDataDirectory(dataDir);
  } catch (const std::exception& e) {
    err << "orbalune: " << e.what() << "\n";
    return 1;
  }
  return options.headless ? PlayHeadless(options, prepared, dataDir, out, err)
                          : PlayInWindow(options, prepared, dataDir, out, err);
}

}  // namespace app
