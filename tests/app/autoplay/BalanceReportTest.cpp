/*
 * Runs the whole command line in this process and checks what the report and log options leave
 * behind. The first test plays 190 simulated seconds, then reads the timeline, the plot and the
 * log back from disk. The other two check refusals by exit code and by a piece of the error text:
 * options that clash, and a report path that is already taken by a file.
 */
#include "app/autoplay/BalanceReport.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "../TempDir.hpp"
#include "JsonTree.hpp"
#include "PlayCommand.hpp"
#include "app/CommandLine.hpp"
#include "app/Script.hpp"

namespace {

using aptest::Outcome;
using aptest::PlayCommand;
using aptest::ReadFile;

// --autoplay with --report and --log: a JSON timeline with one entry per simulated minute, an SVG plot
// and a log of script lines.
TEST(BalanceReport, AutoplayRunWritesTimelinePlotAndLog) {
  apptest::TempDir dir;
  const auto report = dir.path() / "report", log = dir.path() / "choices.txt", data = dir.path() / "data";
  // The arguments are bare pointers into the path objects above, so those must stay alive until
  // the call returns.
  Outcome run = PlayCommand({"--headless", "--autoplay", "--seconds", "190", "--report", report.c_str(),
                             "--log", log.c_str(), "--data-dir", data.c_str()});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::optional<aptest::Json> timeline = aptest::JsonReader::Read(ReadFile(report / "timeline.json"));
  ASSERT_TRUE(timeline);
  // A reference into the parsed tree, valid only as long as timeline lives.
  const aptest::Json& minutes = (*timeline)["minutes"];
  // Only full minutes get an entry: 190 s holds three, and the remaining 10 s show up in the end
  // time checked below.
  ASSERT_EQ(minutes.items.size(), 3u);  // minutes 1, 2 and 3 of 3m10s
  for (size_t i = 0; i < minutes.items.size(); ++i) {
    const aptest::Json& m = minutes.items[i];
    // Entry i closes minute i + 1, so entry 2 is stamped 180 s.
    EXPECT_NEAR(m["seconds"].number, 60.0 * static_cast<double>(i + 1), 1e-9);
    for (const char* key : {"lightYears", "bestLightYears", "money", "kills", "basicLevel", "contacts",
                            "starsMet", "questsWon", "questsLost", "powerStones", "rocks"})
      EXPECT_EQ(m[key].kind, aptest::Json::Kind::Number) << key;
    EXPECT_EQ(m["addonLevels"].items.size(), 16u);
    EXPECT_EQ(m["superLevels"].items.size(), 5u);
  }
  // Kills are compared between minutes 3 and 1 rather than with fixed values, so changes in game
  // balance do not break the test.
  EXPECT_GT(minutes.items[2]["kills"].number, minutes.items[0]["kills"].number);
  EXPECT_EQ((*timeline)["end"]["seconds"].number, 190);
  EXPECT_TRUE((*timeline)["milestones"].Has("firstBasicUpgrade"));
  EXPECT_EQ((*timeline)["quests"].kind, aptest::Json::Kind::Array);
  EXPECT_EQ((*timeline)["longestStall"]["seconds"].kind, aptest::Json::Kind::Number);

  const std::string svg = ReadFile(report / "timeline.svg");
  // Searching backwards from position 0 can match only at the very start, so nothing may come
  // before the svg tag.
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
  EXPECT_NE(svg.find("money (log scale)"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);

  const std::string choices = ReadFile(log);
  // Checked separately, because an empty log might parse without an error and prove nothing.
  EXPECT_FALSE(choices.empty());
  EXPECT_NO_THROW(app::ParseScript(choices, log.string()));
}

// One refused command line, with a part of the error text it must produce.
struct Misuse {
  std::vector<const char*> args;
  const char* says;
};

TEST(BalanceReport, OptionsThatDoNotGoTogether) {
  apptest::TempDir dir;
  const Misuse cases[] = {
      {{"--autoplay"}, "--autoplay needs --headless"},
      {{"--headless", "--log", "x.txt"}, "--log records the autoplayer: add --autoplay"},
      {{"--report", "out"}, "--report needs --headless"},
      // Any existing file as the recording: the refusal comes before it is read.
      {{"--autoplay", "--replay", ORBALUNE_SOURCE_DATA_DIR "/scene.toml"}, "--replay takes no --autoplay"},
  };
  for (const Misuse& m : cases) {
    Outcome run = PlayCommand(m.args);
    EXPECT_EQ(run.exitCode, app::kExitUsage);
    EXPECT_NE(run.err.find(m.says), std::string::npos) << run.err;
  }
  // This pairing stands outside the table because it names a script file, which has to be created
  // first.
  const auto script = dir.path() / "play.txt";
  // The unnamed stream closes at the end of the statement, so the line is on disk before the
  // command runs.
  std::ofstream(script) << "0 press GMMove.MainStart\n";
  Outcome both = PlayCommand({"--headless", "--autoplay", "--script", script.c_str()});
  EXPECT_EQ(both.exitCode, app::kExitUsage);
  EXPECT_NE(both.err.find("--autoplay and --script both give input"), std::string::npos) << both.err;
}

TEST(BalanceReport, AReportDirectoryThatCannotBeMadeIsAClearError) {
  apptest::TempDir dir;
  const auto file = dir.path() / "taken", data = dir.path() / "data";
  // A plain file already holds the name, so no directory can be created there.
  std::ofstream(file) << "a file, not a directory";
  Outcome run =
      PlayCommand({"--headless", "--seconds", "1", "--report", file.c_str(), "--data-dir", data.c_str()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot create the report directory"), std::string::npos) << run.err;
}

}  // namespace
