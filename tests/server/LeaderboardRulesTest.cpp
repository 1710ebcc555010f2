// The server's leaderboards are the game's, with what the game can reach on them.
#include <gtest/gtest.h>

#include "platform/Scene.hpp"
#include "scene/SceneData.hpp"
#include "server/Leaderboards.hpp"

namespace {

TEST(LeaderboardRules, AreTheGamesBoards) {
  const auto services = scene::LoadSceneData(ORBALUNE_REPO_DIR "/data/scene.toml").services;
  EXPECT_NE(server::FindBoard(services.leaderboard_best_distance), nullptr);
  EXPECT_NE(server::FindBoard(services.leaderboard_meteors_destroyed), nullptr);
  EXPECT_EQ(server::FindBoard("best"), nullptr);
}

// The fast move adds 5 light-years a second in fixed steps; the float distance stops at 2^21.
TEST(LeaderboardRules, TheDistanceStallsWhereTheBoundSays) {
  const float step = 5 * eng::Scene::kFixedStep;
  float below = 2097151.0f, at = 2097152.0f;
  EXPECT_GT(below + step, below);
  EXPECT_EQ(at + step, at);
  const server::BoardRules& distance = *server::FindBoard("orbalune_lb_best_distance");
  EXPECT_EQ(distance.maxScore, 2097152);
}

TEST(LeaderboardRules, TheDistanceGrowsNoFasterThanTheShipMoves) {
  const server::BoardRules& distance = *server::FindBoard("orbalune_lb_best_distance");
  const int64_t minute = 60'000'000;
  const server::Store::PreviousBest best{10'000, 0};
  struct Case {
    int64_t score, now;
    bool plausible;
  } cases[] = {
      {10'000 + 5 * 61 + 1, minute, true},  // a minute of the fast move, a second and a unit to spare
      {10'000 + 5 * 61 + 2, minute, false},
      {9'000, 0, true},                     // below the best: kept as it is
  };
  for (const Case& c : cases) EXPECT_EQ(server::Plausible(distance, c.score, best, c.now), c.plausible) << c.score;
  EXPECT_TRUE(server::Plausible(distance, 1926, server::Store::PreviousBest{50, 0}, 0));
  EXPECT_FALSE(server::Plausible(distance, 1927, server::Store::PreviousBest{50, 0}, 0));
}

}  // namespace
