/*
 * Checks how command lines are parsed, without starting the game. Parse runs the parser on a list
 * of arguments and keeps its outcome together with what it printed. The single tests cover
 * accepted lines, and a table of misuses runs through one shared test that expects exit code 2 and
 * a telling message. Pixel sizes are tested directly on their own function.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct Parsed {
  app::ParseOutcome outcome;
  std::string out, err;
};

Parsed Parse(std::vector<const char*> args) {
  // The parser gets the program name first, as in main's argv, so the test cases list only what
  // follows it.
  args.insert(args.begin(), "orbalune");
  std::ostringstream out, err;
  // The strings start empty because the streams hold text only once the parser has run; they are
  // filled afterwards.
  Parsed parsed{app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err), "", ""};
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(CommandLine, HeadlessRunWithEveryOption) {
  Parsed p = Parse({"--headless", "--seconds", "12.5", "--speed", "real", "--seed", "7", "--data-dir",
                    "/tmp/x", "--summary", "out.json", "--autostart", "--services", "signed-out,slow",
                    "--screenshot", "shot.png", "--size", "270x480"});
  ASSERT_TRUE(p.outcome.options) << p.err;
  const app::Options& o = *p.outcome.options;
  EXPECT_EQ(o.command, app::Command::Play);
  EXPECT_TRUE(o.play.headless);
  // 12.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(o.play.seconds, 12.5);
  EXPECT_EQ(o.play.speed, app::Speed::Real);
  EXPECT_EQ(o.play.seed, 7u);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_TRUE(o.play.autostart);
  EXPECT_EQ(o.play.services, "signed-out,slow");
  ASSERT_TRUE(o.play.size);
  EXPECT_EQ(o.play.size->width, 270);
  EXPECT_EQ(o.play.size->height, 480);
}

// The value begins with a dash like an option, yet has to arrive as the plain text "-5".
TEST(CommandLine, PrefsSetTakesNegativeValues) {
  Parsed p = Parse({"prefs", "set", "Stone", "int", "-5", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(p.outcome.options) << p.err;
  EXPECT_EQ(p.outcome.options->command, app::Command::PrefsSet);
  EXPECT_EQ(p.outcome.options->prefKey, "Stone");
  EXPECT_EQ(p.outcome.options->prefValue, "-5");
}

TEST(CommandLine, HelpAndVersionExitZero) {
  Parsed help = Parse({"--help"});
  // No options together with exit code 0 means that the request is already answered and there is
  // nothing left to run; a misuse leaves the options empty too, but with code 2.
  EXPECT_FALSE(help.outcome.options);
  EXPECT_EQ(help.outcome.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Parsed version = Parse({"--version"});
  EXPECT_EQ(version.outcome.exitCode, 0);
  EXPECT_NE(version.out.find("orbalune " ORBALUNE_VERSION), std::string::npos);
}

// One refused command line; says is a piece of the expected error text, not the whole of it.
struct Misuse {
  std::vector<const char*> args;
  const char* says;
};

class CommandLineMisuse : public testing::TestWithParam<Misuse> {};

TEST_P(CommandLineMisuse, ExitsTwoWithAMessage) {
  Parsed p = Parse(GetParam().args);
  EXPECT_FALSE(p.outcome.options);
  EXPECT_EQ(p.outcome.exitCode, 2);
  EXPECT_NE(p.err.find(GetParam().says), std::string::npos) << p.err;
}

// Several cases sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit seed
// can hold, and 1e-300 is above zero but far shorter than one frame. Others use options that are
// valid alone but not in that combination, such as --speed without --headless.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineMisuse,
    testing::Values(Misuse{{"--bogus"}, "--bogus"}, Misuse{{"--headless", "--seconds", "0"}, "from 1/60"},
                    Misuse{{"--headless", "--seconds", "1e-300"}, "from 1/60 (one frame)"},
                    Misuse{{"--headless", "--seed", "18446744073709551616"}, "to 18446744073709551615"},
                    Misuse{{"--headless", "--seconds", "soon"}, "--seconds"},
                    Misuse{{"--headless", "--speed", "fast"}, "--speed"},
                    Misuse{{"--speed", "real"}, "--speed only applies to --headless"},
                    Misuse{{"--headless", "--seed", "-1"}, "--seed"},
                    Misuse{{"--headless", "--script", "/nonexistent/play.txt"}, "--script"},
                    Misuse{{"--headless", "--size", "540"}, "WxH"},
                    Misuse{{"--headless", "--size", "9x9"}, "WxH"},
                    Misuse{{"--headless", "--services", "sometimes"}, "sometimes"},
                    Misuse{{"--headless", "--fullscreen"}, "only apply to the window"},
                    Misuse{{"--fullscreen", "--windowed"}, "excludes"},
                    Misuse{{"--renderer", "vulkan"}, "--renderer"},
                    Misuse{{"--headless", "--renderer", "software"}, "--renderer only applies to the window"},
                    Misuse{{"--headless", "--screenshot", "shot.jpg"}, "FILE.png"},
                    Misuse{{"--check-every", "3600"}, "--check-every needs --headless"},
                    Misuse{{"--headless", "--check-every", "0.5"}, "at least 1"},
                    Misuse{{"--replay", "/nonexistent/play.rec"}, "--replay"},
                    Misuse{{"prefs"}, "subcommand"}, Misuse{{"prefs", "set", "Stone", "long", "5"}, "type"},
                    Misuse{{"prefs", "set", "Stone"}, "type"}, Misuse{{"save", "import"}, "file"}));

// The smallest accepted side lies at 16, as 15 is refused, and 9000 is too large. Either case of
// the x separates the sides, both sides must be given, and the last entry has a letter o in place
// of a zero, so a number followed by stray characters is refused.
TEST(CommandLine, PixelSizes) {
  EXPECT_TRUE(app::ParsePixelSize("540x960"));
  EXPECT_TRUE(app::ParsePixelSize("16X16"));
  EXPECT_FALSE(app::ParsePixelSize("15x960"));
  EXPECT_FALSE(app::ParsePixelSize("540x9000"));
  EXPECT_FALSE(app::ParsePixelSize("540x"));
  EXPECT_FALSE(app::ParsePixelSize("x960"));
  EXPECT_FALSE(app::ParsePixelSize("54ox960"));
}

}  // namespace
