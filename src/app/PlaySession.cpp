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
#include "platform/ServicesMode.hpp"
#include "platform/headless/HeadlessClock.hpp"
#include "platform/sdl/Screenshot.hpp"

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

}  // namespace

int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  Prepared prepared;
  if (!Prepare(options, prepared, err)) return kExitUsage;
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
  eng::RecordingAudio audio;
  GameConfig config{dataDir, options.seed, prepared.servicesMode, &os, &audio};
  if (options.speed == Speed::Max) config.minimumFlushInterval = kFastRunFlushInterval;
  Game game(prepared.data, config);

  ScriptPlayer script(std::move(prepared.commands), prepared.scriptName);
  if (std::vector<std::string> problems = script.Check(game.scene()); !problems.empty()) {
    for (const std::string& problem : problems) err << problem << "\n";
    return kExitUsage;
  }
  ProgressBar progress(err, ::isatty(STDERR_FILENO) != 0, options.seconds.value_or(kDefaultHeadlessSeconds));
  RunFacts facts = RunHeadless(game, clock, script, options.seconds.value_or(kDefaultHeadlessSeconds), options.speed,
                               progress, err);
  out << SummaryLine(game.scene(), facts) << "\n";
  if (options.summary && !WriteFile(*options.summary, SummaryJson(game.scene(), facts), err)) return 1;
  if (options.screenshot) {
    const PixelSize size = options.size.value_or(PixelSize{});
    std::string why;
    if (!eng::sdl::SaveScreenshot(game.scene(), size.width, size.height, *options.screenshot, why)) {
      err << "orbalune: screenshot " << options.screenshot->string() << ": " << why << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app

