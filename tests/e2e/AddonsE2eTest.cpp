// End to end: a ship with every add-on shows each one's effect, and super E's warp takes it where typed.
#include <gtest/gtest.h>

#include <string>

#include "PlayerDir.hpp"

namespace {

// The cooldown in a skill booster's shop text ("- 공격력 …\n- 쿨타임 135.0초").
double ShownCooldown(const std::string& about) {
  const std::string mark = "쿨타임 ";
  const size_t at = about.find(mark);
  return at == std::string::npos ? -1 : std::stod(about.substr(at + mark.size()));
}

// A stored state far from Earth, as a returning player has it: every add-on at level 30.
void StoreVeteran(const e2e::PlayerDir& player) {
  for (int i = 0; i < 16; ++i) player.SetPrefs({{"AddonLev" + std::to_string(i), "int", "30"}});
  player.SetPrefs({{"BasicLevel", "int", "100"},
                   {"LightYear", "float", "100"},
                   {"BestLightYear", "float", "100"},
                   {"NewPlayer", "int", "1"}});
}

TEST(AddonsE2e, EveryAddonShowsItsEffectInTwoMinutes) {
  e2e::PlayerDir player;
  StoreVeteran(player);
  const e2e::Json end = player.Play("every_addon.txt", 120, 1);
  EXPECT_EQ(end["LightYear"].Number(), 100);
  const e2e::Json& stats = end["stats"];
  // Kills by every weapon that hits: the basic gun, the shooting add-ons, the laser (D), the shock
  // wave (G), both robots (J, N), the shotgun (K) and the BigBang, whose power comes from O.
  for (const char* group : {"basic", "A", "B", "C", "D", "E", "F", "G", "I", "J", "K", "N", "bigbang"})
    EXPECT_GT(stats.NumberOr(std::string("kills.") + group, 0), 0) << "no kill by " << group;
  EXPECT_GT(stats.NumberOr("shockwaves", 0), 0);   // G
  EXPECT_GT(stats.NumberOr("slowed", 0), 0);       // H
  EXPECT_GT(stats.NumberOr("robot.shots", 0), 0);  // J and N
  EXPECT_EQ(stats.NumberOr("kills.unknown", 0), 0);
  // The copies made on the way (a shock wave every two seconds, explosions, rock-carriers, UFOs) go
  // again: at the end only the few alive are there beyond the scene's own objects and pool copies.
  e2e::PlayerDir fresh;
  const int64_t atStart = fresh.Play("title_and_comic.txt", 1, 1)["objectTotals"]["existing"].Whole();
  EXPECT_LT(end["objectTotals"]["existing"].Whole() - atStart, 50);
  // O and P shorten the skills' recharge from the scene's 300 s to the cooldown their shop rows show:
  // pressed at 60 and 61 s, each has that cooldown less the time since left at the end (the store is
  // written once a second).
  const e2e::Json prefs = player.Tool({"prefs", "show"});
  const double bigBangCool = ShownCooldown(end["labels"]["Txt_AboutO"].Text());
  const double barrierCool = ShownCooldown(end["labels"]["Txt_AboutP"].Text());
  EXPECT_LT(bigBangCool, 300);
  EXPECT_LT(barrierCool, 300);
  EXPECT_NEAR(prefs["BigBang_CoolCur"].Number(), bigBangCool - 60, 1.5);
  EXPECT_NEAR(prefs["Barrier_CoolCur"].Number(), barrierCool - 59, 1.5);
}

TEST(AddonsE2e, SuperEBoughtThenWarpToSixty) {
  e2e::PlayerDir player;
  // Level 11 of E reaches 55 light-years; the 12th costs 10,000,000 × 11 + 100,000,000 and one stone.
  player.SetPrefs({{"SuperLevels4", "int", "11"},
                   {"SMoney", "text", "210000000"},
                   {"PowerStone", "int", "1"},
                   {"NewPlayer", "int", "1"}});
  const e2e::Json end = player.Play("warp_to_60.txt", 5, 1);
  EXPECT_EQ(end["SuperLevels"][4].Whole(), 12);
  EXPECT_EQ(end["PowerStone"].Whole(), 0);
  EXPECT_EQ(end["labels"]["Super_Abouts[4]"].Text(), "- 최대 60.00광년");
  EXPECT_EQ(end["LightYear"].Number(), 60);
  EXPECT_EQ(end["labels"]["Txt_LightYear"].Text(), "- 지구로 부터 : 60.00광년");
  EXPECT_TRUE(end["GameStart"].Bool());
  EXPECT_FALSE(end["panels"].Contains("UI_Warp"));
  EXPECT_FALSE(end["panels"].Contains("UI_Shop"));
  EXPECT_EQ(end["lockedButtons"].Items().size(), 0u);  // the run controller's buttons are back on
}

}  // namespace
