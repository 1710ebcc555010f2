#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

enum class Command { Play, PrefsShow, PrefsSet, SaveShow, SaveExport, SaveImport, Account };
enum class Speed { Max, Real };

struct PixelSize {
  int width = 540;
  int height = 960;
};

// Options of a play session (window or headless).
struct PlayOptions {
  bool headless = false;
  std::optional<double> seconds;  // device-clock seconds; headless runs default to kDefaultHeadlessSeconds
  Speed speed = Speed::Max;
  uint64_t seed = 1;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> summary;
  std::optional<std::filesystem::path> screenshot;
  std::optional<PixelSize> size;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed: this session, over the settings file
  std::optional<std::string> renderer;  // --renderer auto|accelerated|software: this session
  std::optional<std::string> language;  // --language ko|en: this session (headless: Korean without it)
  bool autostart = false;
  bool autoplay = false;                           // headless: the autoplayer plays
  std::optional<std::filesystem::path> autoplayLog;  // its inputs and reasons, as a script
  std::optional<std::filesystem::path> report;       // balance report directory
  std::string services = "normal";
  std::filesystem::path sceneFile;
  std::optional<std::filesystem::path> record;  // every input of the session, to replay it
  std::optional<std::filesystem::path> replay;  // plays a recording back headless
  std::optional<double> checkEvery;             // long-run checks every S seconds of the device clock
  std::optional<double> away;                   // --away: as if this long had passed since the last save
  std::optional<double> catchUpBudget;          // wall seconds of exact catch-up at most; 0: no limit
  bool offlineProgress = true;                  // the window: the setting "offline progress"
};

inline constexpr double kDefaultHeadlessSeconds = 60;

struct Options {
  Command command = Command::Play;
  std::optional<std::filesystem::path> dataDir;
  PlayOptions play;
  // prefs set KEY TYPE VALUE
  std::string prefKey, prefType, prefValue;
  // save show [FILE] / export FILE / import FILE
  std::optional<std::filesystem::path> saveFile;
  // account create|signin NAME, signout, link, join CODE, all with --server URL
  std::string accountAction, accountArgument, accountServer;
};

// The parsed options, or the exit code when the program should stop now: 0 after --help or --version,
// 2 after a usage error (the message has gone to `err`).
struct ParseOutcome {
  std::optional<Options> options;
  int exitCode = 0;
};

inline constexpr int kExitUsage = 2;

ParseOutcome ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The command line's parser, its options bound to `options`: the help and the manual page both come
// from it.
std::unique_ptr<CLI::App> MakeCommandLine(Options& options);

// "WxH" with both sides in 16 … 8192 pixels.
std::optional<PixelSize> ParsePixelSize(const std::string& text);

}  // namespace app
