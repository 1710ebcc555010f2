// End to end: meteors close in, the ship shoots them, kills pay, and the pools hold.
#include <gtest/gtest.h>

#include "PlayerDir.hpp"
#include "scene/SceneData.hpp"

namespace {

// A new player passes the title and the comic and leaves the game alone for five minutes at Earth.
TEST(MeteorsE2e, FiveIdleMinutesAtEarthPayForEveryKill) {
  e2e::PlayerDir player, baseline;
  const e2e::Json end = player.Play("title_and_comic.txt", 300, 1);
  const e2e::Json start = baseline.Play("title_and_comic.txt", 1, 1);  // the scene as it starts

  // The real flow of a first launch: the title marks the player, the comic starts the run.
  EXPECT_TRUE(end["GameStart"].Bool());
  EXPECT_FALSE(end["panels"].Contains("MainImage"));
  EXPECT_FALSE(end["panels"].Contains("Cartoon"));
  EXPECT_EQ(player.Tool({"prefs", "show"})["NewPlayer"].Whole(), 1);

  const int64_t kills = end["KillStones"].Whole();
  EXPECT_GT(kills, 0);
  EXPECT_EQ(end["stats"].NumberOr("kills.basic", 0), static_cast<double>(kills));  // nothing else fires
  // At 0 light-years a kill pays exactly 10 without the booster, and a contact costs 20 × 0 = 0.
  EXPECT_GT(end["stats"].NumberOr("contacts", 0), 0);
  EXPECT_EQ(end["Money"].Number(), 10.0 * static_cast<double>(kills));
  EXPECT_EQ(end["LightYear"].Number(), 0);

  // No leak: at Earth nothing but pooled objects enters play (no rock-carriers, UFOs or pirates), so
  // after five minutes the scene holds exactly the objects it started with, and the meteors in play
  // fit the two meteor pools.
  EXPECT_EQ(end["objectTotals"]["existing"].Whole(), start["objectTotals"]["existing"].Whole());
  const scene::PoolSizes pools = scene::LoadSceneData(ORBALUNE_REPO_DIR "/data/scene.toml").pools;
  EXPECT_LE(end["objects"].NumberOr("Mob", 0), pools.Mobs + pools.Kings);
  EXPECT_LE(end["objectTotals"]["active"].Whole(),
            start["objectTotals"]["active"].Whole() + pools.Mobs + pools.Kings + pools.Stars + pools.Smokes +
                pools.Texts + pools.Bullets);
}

}  // namespace
