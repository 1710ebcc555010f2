#include "app/PlaySession.hpp"

#include <unistd.h>

#include <fstream>
#include <ostream>

#include "app/DataDirectory.hpp"
#include "app/Game.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "app/WindowRunner.hpp"
#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/Settings.hpp"
#include "platform/ServicesMode.hpp"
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

bool WriteFile(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    err << "orbalune: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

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
  if (options.summary && !WriteFile(*options.summary, SummaryJson(game.scene(), facts), err)) return 1;
  return 0;
}

int PlayHeadless(const PlayOptions& options, Prepared& prepared, const std::filesystem::path& dataDir,
                 std::ostream& out, std::ostream& err) {
  eng::VirtualClock clock;
  eng::HeadlessOs os(clock);
  eng::RecordingAudio audio;
  GameConfig config{dataDir, options.seed, prepared.servicesMode, &os, &audio};
  if (options.speed == Speed::Max) config.minimumFlushInterval = kFastRunFlushInterval;
  Game game(prepared.data, config);
  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (!CheckScript(script, game, err)) return kExitUsage;

  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  ProgressBar progress(err, ::isatty(STDERR_FILENO) != 0, seconds);
  RunFacts facts = RunHeadless(game, clock, script, seconds, options.speed, progress, err);
  if (options.screenshot) {
    PixelSize size = options.size.value_or(PixelSize{});
    std::string why;
    if (!eng::sdl::SaveScreenshot(game.scene(), size.width, size.height, *options.screenshot, why)) {
      err << "orbalune: no screenshot: " << why << "\n";
      Report(options, game, facts, out, err);
      return 1;
    }
  }
  return Report(options, game, facts, out, err);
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
  eng::DesktopOs os;
  eng::sdl::SdlAudio audio;
  Game game(prepared.data, GameConfig{dataDir, options.seed, prepared.servicesMode, &os, &audio});
  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (!CheckScript(script, game, err)) return kExitUsage;
  desktop::DesktopSession session(*window, audio, settings, settingsFile, err);
  session.Attach(game.scene());
  RunFacts facts =
      RunWindow(game, *window, script, options.seconds, err, [&session] { session.EachFrame(); });
  if (options.screenshot) {
    std::optional<eng::sdl::Pixels> frame = window->Capture(game.scene(), why);
    if (!frame || !eng::sdl::WritePixelsPng(*frame, *options.screenshot, why)) {
      err << "orbalune: no screenshot: " << why << "\n";
      Report(options, game, facts, out, err);
      return 1;
    }
  }
  return Report(options, game, facts, out, err);
}

}  // namespace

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
