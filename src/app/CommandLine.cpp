/*
 * Turns the program's arguments into an Options value or an exit code. MakeCommandLine registers
 * the play options on the root command and the prefs, save and account commands beneath it, with
 * option targets inside one Options object that parsing fills in. ParseCommandLine owns that
 * object, runs the parse, works out which command was given and, for play, applies the rules
 * between options. Values are therefore refused in two stages: a single option by its own check
 * while parsing, then combinations in CheckPlayOptions.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/Away.hpp"
#include "app/GameData.hpp"
#include "platform/ServicesMode.hpp"
#include "core/CharConv.hpp"

namespace app {

namespace {

constexpr double kMaxSeconds = 366.0 * 24 * 3600;  // a year of device clock is plenty for any run
constexpr double kMinSeconds = 1.0 / 60;  // one frame
// Both bounds are inclusive and apply to width and height separately; the help and error texts of
// --size repeat them, so change them together.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

std::filesystem::path DefaultSceneFile() {
  return GameDataDir() / "scene.toml";
}

// A check whose text the help leaves out (the option's own description says what is expected).
CLI::Validator Quiet(CLI::Validator validator) {
  return validator.description("");
}

// Wraps a function that returns an empty string for a good value and the complaint otherwise,
// which is CLI11's own convention. The text is only read here, although CLI11 would let a
// validator rewrite it.
CLI::Validator Check(std::function<std::string(const std::string&)> why) {
  return CLI::Validator([why](std::string& text) { return why(text); }, "");
}

// Called for the root command and for each command that works on stored data. They all write the
// same field, so the option is accepted before the command's name as well as after it.
void AddDataDir(CLI::App& command, Options& options) {
  command
      .add_option("--data-dir", options.dataDir,
                  "Data directory (default: $XDG_DATA_HOME/orbalune, else ~/.local/share/orbalune)")
      ->type_name("DIR");
}

// The options and their callbacks hold references into options.play, so that object must stay
// where it is until parsing is over.
void AddPlayOptions(CLI::App& app, Options& options) {
  PlayOptions& play = options.play;
  // Set before the options are added, so it stands unless --scene replaces it. CLI11 checks only
  // values given on the command line, so a missing default file is not noticed here.
  play.sceneFile = DefaultSceneFile();
  app.add_flag("--headless", play.headless, "Run without a window or audio device");
  app.add_option("--seconds", play.seconds, "Stop after S seconds of the device clock (headless default: 60)")
      ->type_name("S")
      ->check(Check([](const std::string& text) {
        double value = 0;
        // Success alone is not enough: the number must also use up the whole text, so "10s" is
        // refused for its trailing letter. The range test is written so that a NaN fails it too.
        auto [end, ec] = core::FromChars(text.data(), text.data() + text.size(), value);
        // At least one frame: a shorter run would end before the game has started.
        bool ok = ec == std::errc() && end == text.data() + text.size() && value >= kMinSeconds &&
                  value <= kMaxSeconds;
        return ok ? std::string() : "expected a number of seconds from 1/60 (one frame) to a year";
      }));
  app.add_option_function<std::string>(
         "--speed",
         [&play](const std::string& text) { play.speed = text == "real" ? Speed::Real : Speed::Max; },
         "Headless pace: as fast as the CPU allows (max, the default) or real time")
      ->type_name("max|real")
      ->check(Quiet(CLI::IsMember({"max", "real"})));
  app.add_option("--seed", play.seed, "Seed of the random numbers: the same seed and input give the same run")
      ->type_name("N")
      ->check(Check([](const std::string& text) {
        uint64_t value = 0;
        // A number past 64 bits comes back as out of range: 18446744073709551615 passes, one more
        // is refused. The digits test turns away signs, blanks and an empty text.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return digits && ec == std::errc() && end == text.data() + text.size()
                   ? std::string()
                   : "expected a whole number from 0 to 18446744073709551615";
      }));
  AddDataDir(app, options);
  app.add_option("--scene", play.sceneFile, "Scene data file (default: the game's data/scene.toml)")
      ->type_name("FILE")
      ->check(Quiet(CLI::ExistingFile));
  app.add_option("--script", play.script, "Scripted input, one 'TIME VERB ARGS' a line (see the README)")
      ->type_name("FILE")
      ->check(Quiet(CLI::ExistingFile));
  app.add_option("--summary", play.summary, "Write the final state as JSON to FILE")->type_name("FILE");
  app.add_flag("--autostart", play.autostart, "Pass the title screen and the intro comic as a player would");
  app.add_flag("--autoplay", play.autoplay, "Headless: the autoplayer plays, with a player's inputs only");
  app.add_option("--log", play.autoplayLog, "With --autoplay: write its inputs and their reasons to FILE (a script)")
      ->type_name("FILE");
  app.add_option("--report", play.report, "Headless: write the balance report (timeline.json, timeline.svg) to DIR")
      ->type_name("DIR");
  app.add_option("--services", play.services,
                 "Game services: a server's URL (http://HOST:PORT, after 'account signin'), or the local ones: "
                 "normal (default), or items joined by ',': signed-out, slow, "
                 "latency=S, fail-open|fail-commit|fail-read[=timeout|internal|auth|bad-input]")
      ->type_name("MODE|URL")
      ->check(Check([](const std::string& text) {
        // Parsed here only for the reason of a refusal, so that a bad mode stops the command line
        // at once; the parsed mode itself is dropped.
        auto mode = eng::ParseServicesMode(text);
        auto* why = std::get_if<std::string>(&mode);
        return why != nullptr ? *why : std::string();
      }));
  app.add_option("--screenshot", play.screenshot,
                 "Write the last frame to FILE.png (headless: rendered offscreen)")
      ->type_name("FILE.png");
  app.add_option("--record", play.record, "Write every input of the session to FILE, to replay it")->type_name("FILE");
  app.add_option("--replay", play.replay,
                 "Play a recording back headless and check that it ends in the recorded state")
      ->type_name("FILE")
      ->check(Quiet(CLI::ExistingFile));
  app.add_option("--check-every", play.checkEvery,
                 "Headless: check objects, memory, caps and the stored state every S seconds of the device clock")
      ->type_name("S")
      ->check(Check([](const std::string& text) {
        double value = 0;
        auto [end, ec] = core::FromChars(text.data(), text.data() + text.size(), value);
        bool ok = ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= kMaxSeconds;
        return ok ? std::string() : "expected a number of seconds, at least 1";
      }));
  // The duration is parsed twice: the check refuses a bad text first, so by the time the callback
  // stores its result there is a value in it. An empty play.away thus means that the option was
  // not given.
  app.add_option_function<std::string>(
         "--away", [&play](const std::string& text) { play.away = ParseDuration(text); },
         "Start as if DURATION had passed since the last save (8h, 90m, 1h30m, 2d, or seconds): the time is "
         "played as time away")
      ->type_name("DURATION")
      ->check(Check([](const std::string& text) {
        return ParseDuration(text) ? std::string() : "expected a duration such as 8h, 90m, 1h30m, 45s or 2d";
      }));
  app.add_option("--catch-up-budget", play.catchUpBudget,
                 "Wall-clock seconds of exact catch-up of time away at most, the rest estimated (0: no limit; "
                 "headless default 0, the window 20)")
      ->type_name("S")
      ->check(Check([](const std::string& text) {
        double value = 0;
        auto [end, ec] = core::FromChars(text.data(), text.data() + text.size(), value);
        // Unlike --seconds and --check-every this takes 0, which stands for no limit.
        bool ok = ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= kMaxSeconds;
        return ok ? std::string() : "expected a number of seconds, 0 or more";
      }));
  // Works like --away: the check has already refused what ParsePixelSize cannot read, so the
  // callback stores a real size.
  app.add_option_function<std::string>(
         "--size", [&play](const std::string& text) { play.size = ParsePixelSize(text); },
         "Window or screenshot size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check(Check([](const std::string& text) {
        return ParsePixelSize(text) ? std::string() : "expected WxH, for example 540x960 (16 to 8192 each)";
      }));
  // This flag and --windowed share one field with three states: true, false, or unset when neither
  // was given. The excludes call makes CLI11 refuse both together, so the order on the command
  // line cannot decide between them.
  CLI::Option* fullscreen = app.add_flag_callback(
      "--fullscreen", [&play] { play.fullscreen = true; },
      "Window: fill the screen (this time; F11 switches)");
  app.add_flag_callback(
         "--windowed", [&play] { play.fullscreen = false; }, "Window: play in a window (this time)")
      ->excludes(fullscreen);
  app.add_option("--renderer", play.renderer,
                 "Window: auto (the graphics card, unless its driver draws in software), accelerated or software")
      ->type_name("WHICH")
      ->check(Quiet(CLI::IsMember({"auto", "accelerated", "software"})));
  app.add_option("--language", play.language, "The language of the game's texts: ko (Korean, the default) or en (English)")
      ->type_name("ko|en")
      ->check(Quiet(CLI::IsMember({"ko", "en"})));
}

// Rules between options that CLI11 cannot express; empty when the options agree.
std::string CheckPlayOptions(const CLI::App& app, const PlayOptions& play) {
  // These rules count what was typed instead of looking at values, since a default must not be
  // taken for a request. The first match in list order is the one reported: with both --seed and
  // --script given, the message names --script. A new option that would alter a replayed session
  // belongs in this list.
  if (play.replay) {
    // The recording holds the seed, the services mode and every input.
    for (const char* option : {"--script", "--autostart", "--seed", "--services", "--record", "--seconds", "--speed",
                               "--screenshot", "--check-every", "--autoplay", "--log", "--away",
                               "--catch-up-budget"})
      if (app.count(option) > 0) return std::string("--replay takes no ") + option + ": the recording fixes the session";
    return {};
  }
  if (play.checkEvery && !play.headless) return "--check-every needs --headless";
  if (play.away && play.record) return "--away and --record: a recording holds input, not time away; choose one";
  // The speed's value cannot show whether the option was given, because a typed "max" equals the
  // default; the count can.
  if (!play.headless && app.count("--speed") > 0) return "--speed only applies to --headless runs";
  // Tests whether the field is set, not whether it is true, so --windowed is refused with
  // --headless as well.
  if (play.fullscreen && play.headless) return "--fullscreen and --windowed only apply to the window";
  if (play.renderer && play.headless) return "--renderer only applies to the window";
  // The order decides which message comes out: --autoplay with --log but no --headless is told
  // about --headless, while --log alone is told to add --autoplay.
  if (play.autoplay && !play.headless) return "--autoplay needs --headless";
  if (play.autoplay && play.script) return "--autoplay and --script both give input: choose one";
  if (play.autoplayLog && !play.autoplay) return "--log records the autoplayer: add --autoplay";
  if (play.report && !play.headless) return "--report needs --headless";
  // The comparison is exact: "shot.png" passes, while "shot.PNG" and a name without an extension
  // are refused.
  if (play.screenshot && play.screenshot->extension() != ".png")
    return "--screenshot writes PNG files: name it FILE.png";
  return {};
}

}  // namespace

// Splits at the first x of either case and needs a whole number in range on both sides. "540x960"
// splits at index 3 into 540 and 960; "540x960x2" fails because "960x2" is not used up, "540x"
// because its second part is empty, and "8x960" because 8 is below the minimum side.
std::optional<PixelSize> ParsePixelSize(const std::string& text) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  PixelSize size;
  auto parse = [](std::string_view part, int& value) {
    auto [end, ec] = core::FromChars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() && value >= kMinSide && value <= kMaxSide;
  };
  std::string_view all(text);
  if (!parse(all.substr(0, x), size.width) || !parse(all.substr(x + 1), size.height)) return std::nullopt;
  return size;
}

// The returned parser writes into options when it parses, so options must outlive it.
std::unique_ptr<CLI::App> MakeCommandLine(Options& options) {
  auto app = std::make_unique<CLI::App>("Orbalune: an idle space shooter. Without a command it plays in a window.",
                                        "orbalune");
  app->set_version_flag("--version", "orbalune " ORBALUNE_VERSION);
  // At most one command, and none is allowed: that is how plain play is started. The prefs, save
  // and account groups each demand exactly one action instead.
  app->require_subcommand(0, 1);
  AddPlayOptions(*app, options);

  CLI::App* prefs = app->add_subcommand("prefs", "Read or change the game's preference store");
  prefs->require_subcommand(1);
  CLI::App* prefsShow = prefs->add_subcommand("show", "Print every stored key and value as JSON");
  AddDataDir(*prefsShow, options);
  CLI::App* prefsSet = prefs->add_subcommand("set", "Store one value (the game must not be running)");
  prefsSet->add_option("key", options.prefKey, "Key, for example SMoney")->required();
  prefsSet->add_option("type", options.prefType, "Type of the value: int, float or text")
      ->required()
      ->check(Quiet(CLI::IsMember({"int", "float", "text"})));
  prefsSet->add_option("value", options.prefValue, "Value (use -- before a value that starts with -)")
      ->required();
  AddDataDir(*prefsSet, options);

  // The three actions share options.saveFile, which is unambiguous because only one of them can be
  // given. Showing and importing need a file that exists; the export destination is not checked,
  // as it may be new.
  CLI::App* save = app->add_subcommand("save", "Inspect, export or import the saved game");
  save->require_subcommand(1);
  CLI::App* saveShow = save->add_subcommand("show", "Decode the saved game (or FILE) to JSON");
  saveShow->add_option("file", options.saveFile, "A saved-game file instead of the data directory's")
      ->check(Quiet(CLI::ExistingFile));
  AddDataDir(*saveShow, options);
  CLI::App* saveExport = save->add_subcommand("export", "Write the saved game's bytes to FILE");
  saveExport->add_option("file", options.saveFile, "Destination file")->required();
  AddDataDir(*saveExport, options);
  CLI::App* saveImport = save->add_subcommand("import", "Check FILE and store it as the saved game");
  saveImport->add_option("file", options.saveFile, "Source file")
      ->required()
      ->check(Quiet(CLI::ExistingFile));
  AddDataDir(*saveImport, options);

  CLI::App* account = app->add_subcommand("account", "Sign in to a game-services server (orbalune-services)");
  account->require_subcommand(1);
  const struct {
    const char* name;
    const char* help;
    const char* argument;  // none: takes no argument
  } accountActions[] = {
      {"create", "Make an account (the password is read from standard input) and sign in", "name"},
      {"signin", "Sign in (the password is read from standard input); later --services URL plays signed in", "name"},
      {"signout", "Sign out: the server revokes the stored token and it is forgotten", nullptr},
      {"link", "Show a one-time code that signs a second device in to this account", nullptr},
      {"join", "Sign in with a code shown by 'account link' on a device already signed in", "code"},
      {"passwd", "Change the password (the current one, then the new one, from standard input); other devices sign "
                 "in again", nullptr},
      {"delete", "Delete the account and everything the server keeps of it (the password from standard input)", nullptr},
  };
  // Each row becomes a command with the required --server and the data directory. A row with an
  // argument name also gets one required positional, stored in options.accountArgument whichever
  // action it belongs to.
  for (const auto& action : accountActions) {
    CLI::App* sub = account->add_subcommand(action.name, action.help);
    if (action.argument) sub->add_option(action.argument, options.accountArgument, "")->required();
    sub->add_option("--server", options.accountServer, "The server, for example http://127.0.0.1:8090")
        ->type_name("URL")
        ->required();
    AddDataDir(*sub, options);
  }
  return app;
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Declared before the parser that refers to it, so it is destroyed after it.
  Options options;
  const std::unique_ptr<CLI::App> command = MakeCommandLine(options);
  CLI::App& app = *command;
  // Looks up a command by its group and name. CLI11 throws for a name that was never registered,
  // so the names used below must match those in MakeCommandLine.
  const auto parsed = [&app](const char* group, const char* name) {
    return app.get_subcommand(group)->get_subcommand(name)->parsed();
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help and --version as exceptions too, with code 0. The exit call prints the
    // text or the error; either way no options are returned, and every nonzero code becomes
    // kExitUsage.
    int code = app.exit(error, out, err);
    return {std::nullopt, code == 0 ? 0 : kExitUsage};
  }

  if (parsed("prefs", "show")) options.command = Command::PrefsShow;
  if (parsed("prefs", "set")) options.command = Command::PrefsSet;
  if (parsed("save", "show")) options.command = Command::SaveShow;
  if (parsed("save", "export")) options.command = Command::SaveExport;
  if (parsed("save", "import")) options.command = Command::SaveImport;
  // An empty filter yields all registered actions, not just the parsed one, hence the test in the
  // loop. The action is passed on by name, so a new row in the account table needs no change here.
  for (CLI::App* sub : app.get_subcommand("account")->get_subcommands({})) {
    if (!sub->parsed()) continue;
    options.command = Command::Account;
    options.accountAction = sub->get_name();
  }
  // Only play has rules between its options; a problem is printed here because CLI11 has already
  // finished without an error.
  if (options.command == Command::Play) {
    if (std::string problem = CheckPlayOptions(app, options.play); !problem.empty()) {
      err << "orbalune: " << problem << "\nRun with --help for more information.\n";
      return {std::nullopt, kExitUsage};
    }
  }
  return {options, 0};
}

}  // namespace app
