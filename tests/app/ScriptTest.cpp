/*
 * Checks how play scripts are parsed and how bad ones are refused. One test parses a whole script
 * and looks at the resulting commands. A parameterized test puts one bad line at a time into an
 * otherwise good script and compares the full error text. The last one loads a path that does not
 * exist.
 */
#include "app/Script.hpp"

#include <gtest/gtest.h>

namespace {

using Verb = app::ScriptCommand::Verb;

TEST(Script, ReadsEveryVerbInTimeOrder) {
  auto commands = app::ParseScript(
      "# a comment line\n"
      "\n"
      "2.5 pointer 10 -5.5   # aim down-right\n"
      "0 press GMMove.MainStart\n"
      "1e0 call StoneMove.EndHammer\n"
      "0 back\n"
      "3 type  -12.5 \n",
      "play.txt");
  // Seven lines go in and five commands come out: the comment line and the blank line yield none.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].verb, Verb::Press);  // equal times keep the file's order
  EXPECT_EQ(commands[0].action, "GMMove.MainStart");
  EXPECT_EQ(commands[0].line, 4);
  EXPECT_EQ(commands[1].verb, Verb::Back);
  EXPECT_EQ(commands[2].verb, Verb::Call);
  // The time was written 1e0, so exponent notation has to be accepted.
  EXPECT_EQ(commands[2].time, 1.0);
  EXPECT_EQ(commands[3].verb, Verb::Pointer);
  EXPECT_EQ(commands[3].x, 10.0f);
  EXPECT_EQ(commands[3].y, -5.5f);
  // The argument of type stays text even when it looks like a number, without the spaces around
  // it.
  EXPECT_EQ(commands[4].text, "-12.5");
}

struct BadLine {
  const char* text;
  const char* message;
};

class ScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileAndLine) {
  // The bad line is always third, after a command and a comment, which is why the expected prefix
  // is "play.txt:3: ". The explicit std::string is needed because two char pointers cannot be
  // joined with +.
  std::string script = std::string("0 back\n# fine so far\n") + GetParam().text + "\n1 back\n";
  try {
    app::ParseScript(script, "play.txt");
    // Reached only when the parser did not throw; without it an accepted bad line would pass the
    // test.
    FAIL() << "accepted";
  } catch (const app::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("play.txt:3: ") + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    testing::Values(
        BadLine{"soon press GMMove.MainStart", "'soon' is not a time in seconds (a number, 0 or more)"},
        BadLine{"-1 back", "'-1' is not a time in seconds (a number, 0 or more)"},
        BadLine{"1", "a verb is missing after the time (press, call, pointer, back, type or clear)"},
        BadLine{"1 jump", "unknown verb 'jump' (expected press, call, pointer, back, type or clear)"},
        BadLine{"1 press MainStart",
                "press needs an action written Class.Method, for example GMMove.MainStart"},
        BadLine{"1 call GMMove.", "call needs an action written Class.Method, for example GMMove.MainStart"},
        BadLine{"1 press GMMove.MainStart now", "unexpected 'now' after press"},
        BadLine{"1 pointer 10", "pointer needs a world point X Y, for example: pointer 10 -5.5"},
        BadLine{"1 pointer 10 up", "pointer needs a world point X Y, for example: pointer 10 -5.5"},
        BadLine{"1 back twice", "unexpected 'twice' after back"},
        BadLine{"1 type   # only a comment", "type needs the text to type"}));

TEST(Script, MissingFileIsAClearError) {
  EXPECT_THROW(app::LoadScript("/nonexistent/play.txt"), app::ScriptError);
}

}  // namespace
