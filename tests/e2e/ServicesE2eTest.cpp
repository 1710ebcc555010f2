// End to end: the cloud save brings a saved state back, the leaderboard gets whole light-years, and
// the sharing reward comes once per game.
#include <gtest/gtest.h>

#include <string>

#include "PlayerDir.hpp"
#include "scene/SceneData.hpp"

namespace {

void StoreReturningPlayer(const e2e::PlayerDir& player) {
  player.SetPrefs({{"NewPlayer", "int", "1"}, {"SMoney", "text", "100"}});
}

TEST(ServicesE2e, CloudLoadBringsTheSavedStateBack) {
  // The same seed and input up to the load: the run without it shows the state the load replaces.
  e2e::PlayerDir control;
  StoreReturningPlayer(control);
  const e2e::Json spent = control.Play("earn_save_spend.txt", 60, 1);

  e2e::PlayerDir player;
  StoreReturningPlayer(player);
  const e2e::Json end = player.Play(player.JoinedScript("play.txt", {"earn_save_spend.txt", "cloud_load.txt"}), 60, 1);
  const e2e::Json saved = player.Tool({"save", "show"});

  // What was saved: the money earned, no basic level yet.
  EXPECT_GT(saved["Money"].Number(), 100);
  EXPECT_EQ(saved["BasicLevel"].Whole(), 0);
  EXPECT_EQ(saved["Test"].Whole(), 0);
  EXPECT_EQ(saved["QuestCoolCur"].Items().size(), 5u);
  EXPECT_EQ(saved["AddonLev"].Items().size(), 16u);
  // Without the load the level bought stays and its price is gone.
  EXPECT_EQ(spent["BasicLevel"].Whole(), 1);
  EXPECT_LT(spent["Money"].Number() - 10.0 * static_cast<double>(spent["KillStones"].Whole() - saved["KillStones"].Whole()),
            saved["Money"].Number());
  // With it, the saved state is back: the level undone, the money as saved plus the kills since the
  // load (10 each at Earth, where contacts cost nothing).
  EXPECT_EQ(end["BasicLevel"].Whole(), 0);
  EXPECT_EQ(end["Money"].Number(),
            saved["Money"].Number() + 10.0 * static_cast<double>(end["KillStones"].Whole() - saved["KillStones"].Whole()));
  EXPECT_TRUE(end["GameStart"].Bool());
  EXPECT_FALSE(end["panels"].Contains("Loading"));
  EXPECT_FALSE(end["panels"].Contains("UI_CloudLoad"));
  // The store agrees with the game after the session.
  EXPECT_EQ(player.Tool({"prefs", "show"})["BasicLevel"].Whole(), 0);
}

TEST(ServicesE2e, LeaderboardGetsWholeLightYearsAndSharingPaysOnce) {
  e2e::PlayerDir player;
  StoreReturningPlayer(player);
  player.SetPrefs({{"BestLightYear", "float", "69.99"}});
  const e2e::Json first = player.Play("leaderboard_and_sharing.txt", 5, 1);

  // The local services keep the best score per leaderboard in the data directory.
  const scene::ServiceSettings ids = scene::LoadSceneData(ORBALUNE_REPO_DIR "/data/scene.toml").services;
  const std::string records = e2e::ReadFile(player.data() + "/game-services.txt");
  EXPECT_NE(records.find("score " + ids.leaderboard_best_distance + " 69\n"), std::string::npos) << records;
  EXPECT_NE(records.find("score " + ids.leaderboard_meteors_destroyed + " " +
                         std::to_string(first["KillStones"].Whole()) + "\n"),
            std::string::npos)
      << records;

  EXPECT_EQ(first["Stone"].Whole(), 5);
  EXPECT_TRUE(first["lockedButtons"].Contains("FBSharingButton"));
  // After a restart the button is locked from the start and the action itself pays nothing again.
  const e2e::Json second = player.Play("sharing_again.txt", 3, 1);
  EXPECT_EQ(second["Stone"].Whole(), 5);
  EXPECT_TRUE(second["lockedButtons"].Contains("FBSharingButton"));
  EXPECT_EQ(player.Tool({"prefs", "show"})["FBShare"].Whole(), 1);
}

}  // namespace
