// End to end: time away is played by the game's own loop, so `--away S` ends in the state of a live
// idle run of S seconds from the same save, to the state hash.
#include <gtest/gtest.h>

#include <string>

#include "PlayerDir.hpp"

namespace {

struct Place {
  const char* name;
  bool far;
};

// A returning player's save: at Earth with a few levels, or far out with every add-on.
void StorePlayer(const e2e::PlayerDir& player, bool far) {
  player.SetPrefs({{"NewPlayer", "int", "1"}, {"BasicLevel", "int", far ? "100" : "30"}});
  if (!far) return;
  for (int i = 0; i < 16; ++i) player.SetPrefs({{"AddonLev" + std::to_string(i), "int", "20"}});
  player.SetPrefs({{"LightYear", "float", "150"}, {"BestLightYear", "float", "150"}});
}

// Three frames of the device around the catch-up: the start-up frame, the title passed, and the
// welcome-back card closed (a press that does nothing in the live run, where it is not shown).
constexpr double kFrames = 3.0 / 60;

struct Span {
  bool far;
  double seconds;
  const char* away;
};

class AwayExact : public testing::TestWithParam<Span> {};

// The far spans stop at an hour (about 3 s a run there, against 25 s for eight hours), so that the
// suite stays fast on two cores; Earth goes to eight hours.
INSTANTIATE_TEST_SUITE_P(Spans, AwayExact,
                         testing::Values(Span{false, 60, "1m"}, Span{false, 3600, "1h"}, Span{false, 8 * 3600, "8h"},
                                         Span{true, 60, "60"}, Span{true, 3600, "1h"}),
                         [](const testing::TestParamInfo<Span>& span) {
                           return std::string(span.param.far ? "Far_" : "Earth_") + span.param.away;
                         });

TEST_P(AwayExact, AwayEndsInTheStateOfALiveIdleRun) {
  const Span span = GetParam();
  e2e::PlayerDir live, away;
  StorePlayer(live, span.far);
  StorePlayer(away, span.far);
  const e2e::Json played = live.Play("idle_welcome.txt", span.seconds + kFrames, 1);
  const e2e::Json caught = away.Play("idle_welcome.txt", kFrames, 1, {"--away", span.away});
  ASSERT_TRUE(caught.Has("away")) << away.lastRun().err;
  EXPECT_EQ(caught["stateHash"].Text(), played["stateHash"].Text());
  EXPECT_EQ(caught["Money"].Number(), played["Money"].Number());
  EXPECT_EQ(caught["KillStones"].Number(), played["KillStones"].Number());
  EXPECT_EQ(caught["fixedSteps"].Number(), played["fixedSteps"].Number());
  const e2e::Json& report = caught["away"];
  EXPECT_EQ(report["seconds"].Number(), span.seconds);
  EXPECT_EQ(report["exactSeconds"].Number(), span.seconds);
  EXPECT_EQ(report["estimatedSeconds"].Number(), 0);
  // What it brought is what the catch-up played (two live frames follow it).
  EXPECT_GT(report["kills"].Number(), 0);
  EXPECT_LE(report["kills"].Number(), played["KillStones"].Number());
  EXPECT_LE(report["reached"].Number(), played["stats"].NumberOr("contacts", 0));
  // The title is shown again, as the player left it, and the run is live once it is passed.
  EXPECT_TRUE(caught["GameStart"].Bool());
}

// Three hours parked at the Moon with a few levels: the hits there cost more than the kills pay. The
// welcome-back card says what came in, then what was lost and why, then the rocks and where to break them.
TEST(AwayE2e, TheWelcomeBackCardExplainsALoss) {
  e2e::PlayerDir player;
  player.SetPrefs({{"NewPlayer", "int", "1"}, {"BasicLevel", "int", "40"}, {"AddonLev0", "int", "20"},
                   {"LightYear", "float", "40"}, {"SMoney", "text", "200000"}, {"Stone", "int", "3"}});
  const e2e::Json end = player.Play("idle_title.txt", kFrames, 1, {"--away", "3h"});
  ASSERT_TRUE(end.Has("away")) << player.lastRun().err;
  const std::string card = end["labels"]["Txt_WelcomeGains"].Text();
  const size_t earned = card.find("번 돈 +"), lost = card.find("잃은 돈 -"),
               why = card.find("40.0광년에서 운석 "), rocks = card.find("기다리는 암석 "),
               where = card.find("‘메뉴’의 ‘암석’ 탭에서 깨세요");
  EXPECT_LT(earned, lost) << card;
  EXPECT_LT(lost, why) << card;
  EXPECT_LT(why, rocks) << card;
  EXPECT_LT(rocks, where) << card;
  EXPECT_NE(where, std::string::npos) << card;
  EXPECT_LT(end["away"]["money"].Number(), 0) << "the stay lost money";
}

// Without --away a headless run credits nothing, whatever the store says.
TEST(AwayE2e, HeadlessRunsCreditNothingUnlessAsked) {
  e2e::PlayerDir player;
  StorePlayer(player, false);
  player.SetPrefs({{"AwaySavedAt", "text", "0"}});  // 1970: decades away
  const e2e::Json end = player.Play("idle_welcome.txt", kFrames, 1);
  EXPECT_FALSE(end.Has("away"));
  EXPECT_EQ(end["fixedSteps"].Number(), 2);
}

// A catch-up killed half-way resumes at the next start: what it had played stays, what was left is
// played then, and nothing twice.
TEST(AwayE2e, AKilledCatchUpResumesAtTheNextStart) {
  e2e::PlayerDir player;
  StorePlayer(player, true);
  const e2e::Outcome killed =
      e2e::RunProgram({"timeout", "-s", "KILL", "1.5", ORBALUNE_BINARY, "--headless", "--seconds", "1", "--away", "7d",
                       "--data-dir", player.data()});
  ASSERT_EQ(killed.exitCode, 128 + 9) << "the catch-up ended before it was killed: " << killed.err;
  const e2e::Json stored = player.Tool({"prefs", "show"});
  const double savedAt = std::stod(stored["AwaySavedAt"].Text()), until = std::stod(stored["AwayUntil"].Text());
  const double playedBefore = 7 * 86400 - (until - savedAt) / 1000;
  ASSERT_GT(playedBefore, 0) << "no checkpoint reached the disk";
  const double killsBefore = stored["KillStones"].Number();
  EXPECT_GT(killsBefore, 0);

  const e2e::Json resumed =
      player.Play("idle_welcome.txt", kFrames, 1, {"--away", "0", "--catch-up-budget", "1"});
  const e2e::Json& report = resumed["away"];
  // What was played before the kill is not played again: only the rest is owed.
  EXPECT_NEAR(report["seconds"].Number(), 7 * 86400 - playedBefore, 0.002);
  EXPECT_LT(report["seconds"].Number(), 7 * 86400 - 60);
  EXPECT_GT(report["estimatedSeconds"].Number(), 0);
  // The catch-up's kills on top of those before it; the live step after it may add a kill of its own.
  EXPECT_GE(resumed["KillStones"].Number(), killsBefore + report["kills"].Number());
  EXPECT_LE(resumed["KillStones"].Number(), killsBefore + report["kills"].Number() + 2);
  // Settled: a further start owes nothing.
  const e2e::Json after = player.Play("idle_welcome.txt", kFrames, 1, {"--away", "0"});
  EXPECT_FALSE(after.Has("away"));
}

}  // namespace
