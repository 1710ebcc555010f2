// End to end: the built binary, run as a user runs it.
#include <gtest/gtest.h>

#include <regex>

#include "RunBinary.hpp"

namespace {

using e2e::RunGame;

// A value of the summary's JSON, as text (numbers, or a string's contents); the summary is flat enough
// for a key lookup.
std::string Field(const std::string& json, const std::string& key) {
  std::smatch m;
  std::regex pattern("\"" + key + "\": (\"((?:[^\"\\\\]|\\\\.)*)\"|[^,\\n]+)");
  if (!std::regex_search(json, m, pattern)) return "<missing " + key + ">";
  return m[2].matched ? std::string(m[2]) : std::string(m[1]);
}

std::string WithoutWall(const std::string& json) {
  return json.substr(0, json.find("\"wall\""));
}

TEST(Play, HeadlessRunExitsZeroWithASummary) {
  apptest::TempDir dir;
  auto r = RunGame({"--headless", "--seconds", "5", "--data-dir", (dir.path() / "data").string(), "--summary",
                    (dir.path() / "summary.json").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("5.0 s simulated in"), std::string::npos) << r.out;
  std::string summary = e2e::ReadFile(dir.path() / "summary.json");
  EXPECT_EQ(Field(summary, "fixedSteps"), "250");
  EXPECT_EQ(Field(summary, "GameStart"), "false");  // nobody passed the title screen
  EXPECT_NE(summary.find("\"MainImage\""), std::string::npos);
}

TEST(Play, UsageErrorsExitTwo) {
  EXPECT_EQ(RunGame({"--help"}).exitCode, 0);
  EXPECT_EQ(RunGame({"--version"}).out, "orbalune " ORBALUNE_VERSION "\n");
  auto r = RunGame({"--headless", "--seconds", "-3"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--seconds"), std::string::npos);
  EXPECT_EQ(RunGame({"--what"}).exitCode, 2);
}

TEST(Play, SaveToolsSayWhenThereIsNoSavedGame) {
  apptest::TempDir dir;
  auto r = RunGame({"save", "show", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no saved game"), std::string::npos) << r.err;
}

// A damaged scene file stops the start, before anything runs or is created.
TEST(Play, DamagedSceneDataStopsTheStart) {
  apptest::TempDir dir;
  std::string text = e2e::ReadFile(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  text.replace(text.find("Bullets = 240"), 13, "Bullets = \"many\"");
  const auto scene = dir.path() / "scene.toml";
  e2e::WriteFile(scene, text);
  int line = 1 + static_cast<int>(std::count(text.begin(),
                                             text.begin() + static_cast<long>(text.find("Bullets =")), '\n'));
  auto r = RunGame({"--headless", "--seconds", "1", "--scene", scene.string(), "--data-dir",
                    (dir.path() / "data").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, scene.string() + ":" + std::to_string(line) +
                       ": pools.Bullets: expected a whole number, found text\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST(Play, BadScriptLinesStopTheStartWithTheirLine) {
  apptest::TempDir dir;
  const auto script = dir.path() / "play.txt";
  const auto data = (dir.path() / "data").string();
  e2e::WriteFile(script, "0 press GMMove.MainStart\n1 pres GMMove.MoveUp\n");
  auto r = RunGame({"--headless", "--script", script.string(), "--data-dir", data});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            script.string() + ":2: unknown verb 'pres' (expected press, call, pointer, back, type or clear)\n");
  e2e::WriteFile(script, "0 press GMMove.MainStart\n\n5 press GMMove.MoveFaster\n");
  r = RunGame({"--headless", "--script", script.string(), "--data-dir", data});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, script.string() + ":3: no button is bound to GMMove.MoveFaster\n");
}

TEST(Play, SameSeedSameSummaryAcrossRuns) {
  apptest::TempDir dir;
  auto run = [&](const char* name) {
    auto r = RunGame({"--headless", "--seconds", "20", "--seed", "5", "--autostart", "--data-dir",
                      (dir.path() / name).string(), "--summary",
                      (dir.path() / (std::string(name) + ".json")).string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return WithoutWall(e2e::ReadFile(dir.path() / (std::string(name) + ".json")));
  };
  EXPECT_EQ(run("a"), run("b"));
}

// The shop scenario: 1,000 money buys eight basic levels (50 + 60 + 72 + 86 + 103 + 124 + 149 + 179 =
// 823), then 28 s at normal speed away from Earth make 5.6 light-years.
TEST(Play, BuyBasicLevelsThenTravel) {
  apptest::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  ASSERT_EQ(RunGame({"prefs", "set", "SMoney", "text", "1000", "--data-dir", data}).exitCode, 0);
  const auto script = dir.path() / "shop.txt";
  e2e::WriteFile(script,
                 "0 press GMMove.MainStart\n"
                 "0 press GMMove.CartoonStart\n"
                 "0.5 press PlayerMove.ShopOpen\n"
                 "1 press PlayerMove.BasicUp100\n"
                 "1.5 press PlayerMove.ShopClose\n"
                 "2 press GMMove.MoveUp\n");
  // Still at Earth just before moving: 177 left, and every kill so far paid exactly 10.
  const std::string before = (dir.path() / "before").string();
  ASSERT_EQ(RunGame({"prefs", "set", "SMoney", "text", "1000", "--data-dir", before}).exitCode, 0);
  const auto beforeFile = dir.path() / "before.json";
  ASSERT_EQ(RunGame({"--headless", "--seconds", "1.9", "--script", script.string(), "--data-dir", before,
                     "--summary", beforeFile.string()})
                .exitCode,
            0);
  std::string atEarth = e2e::ReadFile(beforeFile);
  EXPECT_EQ(Field(atEarth, "BasicLevel"), "8");
  EXPECT_EQ(std::stod(Field(atEarth, "Money")), 177 + 10 * std::stod(Field(atEarth, "KillStones")));

  const auto summaryFile = dir.path() / "summary.json";
  auto r = RunGame({"--headless", "--seconds", "30", "--script", script.string(), "--data-dir", data,
                    "--summary", summaryFile.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string summary = e2e::ReadFile(summaryFile);
  EXPECT_EQ(Field(summary, "BasicLevel"), "8");
  EXPECT_EQ(Field(summary, "MoveCode"), "1");
  EXPECT_EQ(Field(summary, "Txt_Level"), "- 레벨 : 8");
  EXPECT_EQ(Field(summary, "Txt_LevelCost"), "비용 : 214원");             // ⌊1.2^8 × 50⌋
  EXPECT_EQ(Field(summary, "Txt_About"), "- 공격력 41\\n- 연사력 2.17");  // 5 × 8 + 1; 1 / (0.5 − 8 × 0.005)
  EXPECT_EQ(Field(summary, "Txt_LightYear"), "- 지구로 부터 : 5.60광년");
  EXPECT_EQ(Field(summary, "LightYear"), Field(summary, "BestLightYear"));
  // What is left of the 177 after the purchase, with the kills' pay and the contacts' cost since.
  double money = std::stod(Field(summary, "Money"));
  long kills = std::stol(Field(summary, "KillStones"));
  EXPECT_GE(money, 0);
  EXPECT_LE(money, 177 + 17.0 * static_cast<double>(kills));  // a kill below 5.6 light-years pays at most 16
  EXPECT_EQ(Field(summary, "Txt_Money"), "- 자금 : " + Field(summary, "Money") + "원");
  EXPECT_EQ(Field(summary, "Txt_KillStone"), "파괴한 운석 : " + std::to_string(kills) + "개");

  // The store holds the same state afterwards.
  auto shown = RunGame({"prefs", "show", "--data-dir", data});
  ASSERT_EQ(shown.exitCode, 0);
  EXPECT_EQ(Field(shown.out, "BasicLevel"), "8");
  EXPECT_EQ(Field(shown.out, "SMoney"), Field(summary, "Money"));
  EXPECT_EQ(Field(shown.out, "LightYear"), Field(summary, "LightYear"));
  EXPECT_EQ(Field(shown.out, "KillStones"), Field(summary, "KillStones"));
  EXPECT_EQ(Field(shown.out, "NewPlayer"), "1");
}

// Five minutes at Earth with nothing but the title and comic passed: meteors come, the ship shoots
// them, every kill pays exactly 10, and nothing leaks.
TEST(Play, FiveMinutesAtEarth) {
  apptest::TempDir dir;
  const auto summaryFile = dir.path() / "summary.json";
  auto r = RunGame({"--headless", "--seconds", "300", "--seed", "1", "--autostart", "--data-dir",
                    (dir.path() / "data").string(), "--summary", summaryFile.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string summary = e2e::ReadFile(summaryFile);
  long kills = std::stol(Field(summary, "KillStones"));
  EXPECT_GT(kills, 0);
  EXPECT_EQ(std::stod(Field(summary, "Money")), 10.0 * static_cast<double>(kills));
  EXPECT_LE(std::stol(Field(summary, "Mob")), 80 + 2);  // the meteor pool and the quest pool
}

}  // namespace
