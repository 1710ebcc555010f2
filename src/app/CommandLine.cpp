#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <ostream>

#include "app/ServicesMode.hpp"

namespace app {

namespace {

constexpr double kMaxSeconds = 366.0 * 24 * 3600;  // a year of device clock is plenty for any run
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

const char* DefaultSceneFile() { return ORBALUNE_SOURCE_DATA_DIR "/scene.toml"; }

void AddDataDir(CLI::App& command, Options& options) {
  command.add_option("--data-dir", options.dataDir,
                     "Data directory (default: $XDG_DATA_HOME/orbalune, else ~/.local/share/orbalune)");
}

void AddPlayOptions(CLI::App& app, Options& options) {
  PlayOptions& play = options.play;
  play.sceneFile = DefaultSceneFile();
  app.add_flag("--headless", play.headless, "Run without a window or audio device");
  app.add_option("--seconds", play.seconds, "Run for S seconds of the device clock, then stop")
      ->check(CLI::Range(0.0, kMaxSeconds))
      ->check(CLI::Validator(
          [](std::string& text) { return std::stod(text) > 0 ? std::string() : "must be above 0"; },
          "> 0", "positive"));
  app.add_option("--speed", play.speed, "Headless pace: as fast as the CPU allows (max) or real time")
      ->transform(CLI::CheckedTransformer(std::map<std::string, Speed>{{"max", Speed::Max}, {"real", Speed::Real}}));
  app.add_option("--seed", play.seed, "Seed of the random numbers (same seed and input, same run)");
  AddDataDir(app, options);
  app.add_option("--scene", play.sceneFile, "Scene data file")->check(CLI::ExistingFile);
  app.add_option("--script", play.script, "Scripted input: one 'TIME VERB ARGS' a line")->check(CLI::ExistingFile);
  app.add_option("--summary", play.summary, "Write the final state as JSON to FILE");
  app.add_flag("--autostart", play.autostart, "Pass the title screen and the intro comic as a player would");
  app.add_option("--services", play.services, std::string("Game services: ") + kServicesModeHelp)
      ->check(CLI::Validator(
          [](std::string& text) {
            std::string why;
            return ParseServicesMode(text, why) ? std::string() : why;
          },
          "MODE", "services mode"));
  app.add_option("--screenshot", play.screenshot, "Headless: render the last frame to FILE.png");
  app.add_option_function<std::string>(
         "--size",
         [&play](const std::string& text) { play.size = ParsePixelSize(text); },
         "Window or screenshot size in pixels")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& text) {
            return ParsePixelSize(text) ? std::string() : "expected WxH, for example 540x960 (16 to 8192 each)";
          },
          "WxH", "pixel size"));
}

// Rules between options that CLI11 cannot express; empty when the options agree.
std::string CheckPlayOptions(const CLI::App& app, const PlayOptions& play) {
  if (!play.headless && app.count("--speed") > 0) return "--speed only applies to --headless runs";
  if (play.screenshot && !play.headless) return "--screenshot needs --headless (it renders offscreen)";
  if (play.screenshot && play.screenshot->extension() != ".png") return "--screenshot writes PNG files: name it FILE.png";
  return {};
}

}  // namespace

std::optional<PixelSize> ParsePixelSize(const std::string& text) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  PixelSize size;
  auto parse = [](std::string_view part, int& value) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() && value >= kMinSide && value <= kMaxSide;
  };
  std::string_view all(text);
  if (!parse(all.substr(0, x), size.width) || !parse(all.substr(x + 1), size.height)) return std::nullopt;
  return size;
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  CLI::App app("Orbalune: an idle space shooter. Without a command it plays in a window.", "orbalune");
  app.set_version_flag("--version", "orbalune " ORBALUNE_VERSION);
  app.require_subcommand(0, 1);
  AddPlayOptions(app, options);

  CLI::App* prefs = app.add_subcommand("prefs", "Read or change the game's preference store");
  prefs->require_subcommand(1);
  CLI::App* prefsShow = prefs->add_subcommand("show", "Print every stored key and value as JSON");
  AddDataDir(*prefsShow, options);
  CLI::App* prefsSet = prefs->add_subcommand("set", "Store one value (the game must not be running)");
  prefsSet->add_option("key", options.prefKey, "Key, for example SMoney")->required();
  prefsSet->add_option("type", options.prefType, "Type of the value")
      ->required()
      ->check(CLI::IsMember({"int", "float", "text"}));
  prefsSet->add_option("value", options.prefValue, "Value (use -- before a value that starts with -)")
      ->required();
  AddDataDir(*prefsSet, options);

  CLI::App* save = app.add_subcommand("save", "Inspect, export or import the saved game");
  save->require_subcommand(1);
  CLI::App* saveShow = save->add_subcommand("show", "Decode the saved game (or FILE) to JSON");
  saveShow->add_option("file", options.saveFile, "A saved-game file instead of the data directory's")
      ->check(CLI::ExistingFile);
  AddDataDir(*saveShow, options);
  CLI::App* saveExport = save->add_subcommand("export", "Write the saved game's bytes to FILE");
  saveExport->add_option("file", options.saveFile, "Destination file")->required();
  AddDataDir(*saveExport, options);
  CLI::App* saveImport = save->add_subcommand("import", "Check FILE and store it as the saved game");
  saveImport->add_option("file", options.saveFile, "Source file")->required()->check(CLI::ExistingFile);
  AddDataDir(*saveImport, options);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int code = app.exit(error, out, err);
    return {std::nullopt, code == 0 ? 0 : kExitUsage};
  }

  if (prefsShow->parsed()) options.command = Command::PrefsShow;
  if (prefsSet->parsed()) options.command = Command::PrefsSet;
  if (saveShow->parsed()) options.command = Command::SaveShow;
  if (saveExport->parsed()) options.command = Command::SaveExport;
  if (saveImport->parsed()) options.command = Command::SaveImport;
  if (options.command == Command::Play) {
    if (std::string problem = CheckPlayOptions(app, options.play); !problem.empty()) {
      err << "orbalune: " << problem << "\nRun with --help for more information.\n";
      return {std::nullopt, kExitUsage};
    }
  }
  return {options, 0};
}

}  // namespace app
