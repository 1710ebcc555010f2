// The ship's step: aim, labels, booster, the pause, the local save and the shop panel.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ship/ShipFixture.hpp"

namespace ship_test {
namespace {

using ShipStep = ShipFixture;

// Drives the ship's own step and checks what it does with input, timers, labels, shots and the
// stored state. Start loads the store into the player's state and fills in missing keys, so a test
// that wants a saved game writes its keys before Start. After that the tests change the state
// directly and run steps of 0.02 s. Aiming happens in each live step and goes by the current
// screen size; screen y grows downwards, and angles run from up over left (90) and down (180) to
// right (270).
TEST_F(ShipStep, AimsAtThePointerThroughTheCamera) {
  Start();
  Live();
  const eng::Camera& camera = services.camera;
  struct Case {
    core::Vec2 screen;
    float angle;
  };
  const Case cases[] = {
      {{camera.screenWidth, camera.screenHeight / 2}, 270},  // right
      {{camera.screenWidth / 2, 0}, 360},                    // up: 360, never 0
      {{0, camera.screenHeight / 2}, 90},                    // left
      {{camera.screenWidth / 2, camera.screenHeight}, 180},  // down
  };
  for (const Case& c : cases) {
    services.input.pointerScreen = c.screen;
    Steps(1);
    EXPECT_FLOAT_EQ(player->LookAngle, c.angle) << c.screen.x << "," << c.screen.y;
    EXPECT_FLOAT_EQ(shipObject->transform().localRotation, c.angle);
  }
  // A window resized under a resting pointer aims anew: straight up becomes up and to the left.
  services.input.pointerScreen = {camera.screenWidth / 2, 0};
  Steps(1);
  services.camera.screenWidth *= 2;
  Steps(1);
  EXPECT_GT(player->LookAngle, 0);
  EXPECT_LT(player->LookAngle, 90);
}

// The pool is small because each case puts its one shot back before the next begins.
class BasicShot : public ShipFixture {
 protected:
  void SetUp() override {
    WithProjectiles(5);
    Start();
    Live();
  }
};

// The two rolls add up: a critical one adds 1 to the size, a freezing one 0.25 and makes the kind
// 4, so both together give 2.25. The levels count even though the shop rows of L and M are still
// locked here.
TEST_F(BasicShot, CriticalAndFreezingRollsShapeTheProjectile) {
  struct Case {
    int32_t freezeLevel, criticalLevel;
    int kind;
    float size;
    bool critical;
    bool freezing;
  };
  const Case cases[] = {
      {0, 0, 0, 1, false, false},
      {0, 1, 0, 2, true, false},
      {1, 0, 4, 1.25f, false, true},
      {1, 1, 4, 2.25f, true, true},
  };
  // The pointer rests at the right edge, so each step aims at 270 and the expected direction is
  // the same in all cases.
  services.input.pointerScreen = {services.camera.screenWidth, services.camera.screenHeight / 2};  // 270
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L " << c.freezeLevel << " M " << c.criticalLevel);
    player->State().levels.AddonLev[addon::L.index] = c.freezeLevel;
    player->State().levels.AddonLev[addon::M.index] = c.criticalLevel;
    player->State().levels.BasicLevel = 20;
    player->AddonShopSet();
    // Set after the refresh, which would otherwise put back the chances that belong to the levels.
    // An add-on at level 0 does not roll at all, so 100 percent has no effect there.
    player->PersentL = 100;  // every roll of an owned add-on succeeds
    player->PersentM = 100;
    player->SuperPowerA = 0.15f;
    // The previous case left the cooldown at its maximum; at 0 the single step below fires.
    player->CoolCur = 0;
    const int shotsBefore = player->BasicSound->playCount;
    Steps(1);
    const auto flying = Flying();
    // Exactly one shot: the other add-ons have no level and add nothing of their own.
    ASSERT_EQ(flying.size(), 1u);
    const BulletMove& shot = *flying[0];
    EXPECT_EQ(KindOf(shot), c.kind);
    EXPECT_FLOAT_EQ(SizeOf(shot), c.size);
    EXPECT_DOUBLE_EQ(shot.Power, c.critical ? player->Power * player->Addon(addon::M).Power : player->Power);
    EXPECT_FLOAT_EQ(shot.IceTime, c.freezing ? player->Addon(addon::L).Power : 0);
    EXPECT_EQ(shot.EffectNum, c.freezing ? 1 : 0);
    EXPECT_EQ(shot.EffectLev, c.freezing ? 2 : 0);
    EXPECT_EQ(shot.MoveCode, 0);
    EXPECT_FLOAT_EQ(shot.Speed, 50);
    EXPECT_FLOAT_EQ(shot.GoAngle, 270);
    EXPECT_FLOAT_EQ(shot.Super, 0.15f);
    EXPECT_EQ(shot.Group, "basic");
    EXPECT_FLOAT_EQ(shot.gameObject().transform().localRotation, 270);
    EXPECT_EQ(player->BasicSound->playCount, shotsBefore + 1);
    EXPECT_FLOAT_EQ(player->CoolCur, player->CoolMax);
    // Takes the shot out of flight, or the next case would count two.
    flying[0]->DestoryBullet();
  }
}

// The step writes the labels from the wallet, with a comma between groups of three digits.
TEST_F(ShipStep, LabelsShowMoneyStonesAndKills) {
  Start();
  player->State().wallet.Money = 1234567;
  player->State().wallet.PowerStone = 2500;
  player->State().wallet.KillStones = 1000;
  Steps(1);
  EXPECT_EQ(Text(player->Txt_Money), "- 자금 : 1,234,567원");
  EXPECT_EQ(Text(player->Txt_InMoney), "▣ 자금 : 1,234,567원\n▣ 파워스톤: 2,500개");
  EXPECT_EQ(Text(player->Txt_KillStone), "파괴한 운석 : 1,000개");
}

// The label reads 120 seconds in the same step that brings the time down to 119.98.
TEST_F(ShipStep, BoosterCountsDownWhileLiveAndHidesWhenOver) {
  Start();
  Live();
  player->State().levels.BurnTime = 120;
  Steps(1);
  EXPECT_TRUE(player->UI_BurnTime->activeSelf());
  EXPECT_EQ(Text(player->Txt_BurnTime), "120초");
  EXPECT_FLOAT_EQ(player->State().levels.BurnTime, 120 - 0.02f);

  // Less than one step's worth, so the time runs out in the first step, and the panel must be gone
  // after the second.
  player->State().levels.BurnTime = 0.01f;
  Steps(2);
  EXPECT_FALSE(player->UI_BurnTime->activeSelf());
}

// Save is not called here: the step itself stores the state within these 1.2 s, pause or not. The
// stored booster time is the unchanged 50.
TEST_F(ShipStep, PauseStopsTimersButNotTheSave) {
  Start();
  Live(false);
  player->CoolCur = 0.3f;
  player->Addon(addon::A).CoolCur = 0.3f;
  player->State().levels.BurnTime = 50;
  player->State().run.BigBang_CoolCur = 10;
  player->State().run.Barrier_CoolCur = 20;
  player->State().wallet.Money = 777;
  Steps(60);  // 1.2 s
  EXPECT_FLOAT_EQ(player->CoolCur, 0.3f);
  EXPECT_FLOAT_EQ(player->Addon(addon::A).CoolCur, 0.3f);
  EXPECT_FLOAT_EQ(player->State().levels.BurnTime, 50);
  EXPECT_FLOAT_EQ(player->State().run.BigBang_CoolCur, 10);
  EXPECT_FLOAT_EQ(player->State().run.Barrier_CoolCur, 20);
  EXPECT_EQ(prefs.GetString("SMoney", ""), "777");
  EXPECT_FLOAT_EQ(prefs.GetFloat("BurnTime", -1), 50);
}

// The shop works through the same run flag as a pause, so closing it must set the run going again.
TEST_F(ShipStep, ShopPausesTheRunWhileOpen) {
  Start();
  Live();
  player->ShopOpen();
  EXPECT_TRUE(player->UI_Shop->activeSelf());
  EXPECT_FALSE(gm->GameStart());
  player->ShopClose();
  EXPECT_FALSE(player->UI_Shop->activeSelf());
  EXPECT_TRUE(gm->GameStart());
}

// Start alone must write the keys. Money is stored as text, the three times as float and the rest
// as 32-bit integers; the type is checked as well as the value.
TEST_F(ShipStep, FreshStoreGetsEveryKeyWithItsDefault) {
  Start();
  EXPECT_EQ(prefs.GetString("SMoney", ""), "0");
  for (const char* key : {"BurnTime", "BigBang_CoolCur", "Barrier_CoolCur"}) {
    ASSERT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(std::holds_alternative<float>(*prefs.Get(key))) << key;
    // The fallback of −1 differs from the default of 0, so a value that could not be read does not
    // pass as a stored one.
    EXPECT_EQ(prefs.GetFloat(key, -1), 0) << key;
  }
  std::vector<std::string> intKeys = {"Money", "PowerStone", "Stone", "BasicLevel", "KillStones"};
  for (int i = 0; i < PlayerMove::kAddons; ++i) intKeys.push_back("AddonLev" + std::to_string(i));
  for (int i = 0; i < PlayerMove::kSupers; ++i) intKeys.push_back("SuperLevels" + std::to_string(i));
  for (const std::string& key : intKeys) {
    ASSERT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(std::holds_alternative<int32_t>(*prefs.Get(key))) << key;
    EXPECT_EQ(prefs.GetInt(key, -1), 0) << key;
  }
}

// Each key gets a different value, so two fields swapped in loading would show. The money has a
// fraction and more digits than a 32-bit integer can hold.
TEST_F(ShipStep, StateRoundTripsThroughTheStore) {
  prefs.SetFloat("BurnTime", 12.5f);
  prefs.SetFloat("BigBang_CoolCur", 3.25f);
  prefs.SetFloat("Barrier_CoolCur", 7.75f);
  prefs.SetString("SMoney", "123456789012.5");
  prefs.SetInt("PowerStone", 42);
  prefs.SetInt("Stone", 9);
  prefs.SetInt("BasicLevel", 77);
  prefs.SetInt("KillStones", 31337);
  prefs.SetInt("AddonLev15", 3);
  prefs.SetInt("SuperLevels4", 6);
  Start();
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 123456789012.5);
  EXPECT_EQ(player->State().wallet.PowerStone, 42);
  EXPECT_EQ(player->State().wallet.Stone, 9);
  EXPECT_EQ(player->State().levels.BasicLevel, 77);
  EXPECT_EQ(player->State().wallet.KillStones, 31337);
  EXPECT_EQ(player->State().levels.AddonLev[15], 3);
  EXPECT_EQ(player->State().levels.SuperLevels[4], 6);
  EXPECT_FLOAT_EQ(player->State().levels.BurnTime, 12.5f);
  EXPECT_FLOAT_EQ(player->State().run.BigBang_CoolCur, 3.25f);
  EXPECT_FLOAT_EQ(player->State().run.Barrier_CoolCur, 7.75f);

  // The sum is 0.30000000000000004 in double; cut to 15 digits it is written as 0.3.
  player->State().wallet.Money = 0.1 + 0.2;  // the text keeps 15 significant digits
  player->State().levels.AddonLev[0] = 5;
  player->Save();
  EXPECT_EQ(prefs.GetString("SMoney", ""), "0.3");
  EXPECT_EQ(prefs.GetInt("AddonLev0", -1), 5);
  EXPECT_EQ(prefs.GetInt("SuperLevels4", -1), 6);
}

// The integer under \"Money\" is added to the text under \"SMoney\": 1000 + 500. Loading also
// stores the sum and sets the integer to 0 at once; without that each load would add the 500
// again.
TEST_F(ShipStep, OlderIntegerMoneyIsFoldedInOnce) {
  prefs.SetString("SMoney", "1000");
  prefs.SetInt("Money", 500);
  Start();
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 1500);
  EXPECT_EQ(prefs.GetInt("Money", -1), 0);
  EXPECT_EQ(prefs.GetString("SMoney", ""), "1500");

  player->Load();  // a second load adds nothing
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 1500);
}

// The text begins with digits, but it counts as a whole: the leading 12 is not taken as the
// amount.
TEST_F(ShipStep, UnreadableMoneyTextStartsAtZero) {
  prefs.SetString("SMoney", "12,3x");
  Start();
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 0);
}

// Buttons name their action as text, and Invoke reports whether the name is known. The purchase
// names are built here for all 16 add-ons, single and hundredfold, and for the 5 super rows, which
// have no hundredfold form. Known actions really run, here with an empty wallet.
TEST_F(ShipStep, EveryButtonActionIsReachableByName) {
  Start();
  std::vector<std::string> actions = {"Load", "Save", "ShopOpen", "ShopClose", "AddonSet", "AddonShopSet",
                                      "BasicUp", "BasicUp100", "SuperSet", "BigBangSet", "BarrierSet",
                                      "BigBangAct", "BarrierAct", "OpenWarp", "CloseWarp", "WarnWarp",
                                      "WarpAct", "GoCafe"};
  for (char letter = 'A'; letter <= 'P'; ++letter) {
    actions.push_back(std::string("Add") + letter + "Up");
    actions.push_back(std::string("Add") + letter + "Up100");
  }
  for (char letter = 'A'; letter <= 'E'; ++letter) actions.push_back(std::string("Sup") + letter + "Up");
  for (const std::string& action : actions) EXPECT_TRUE(player->Invoke(action)) << action;
  // Near misses of the purchase names: a letter beyond the rows, lower case, another count.
  for (const char* action : {"NoSuchAction", "AddQUp", "AddaUp", "AddAUp10", "AddAUp1000", "AddUp", "AddAB",
                             "SupFUp", "SupAUp100", "Add", ""})
    EXPECT_FALSE(player->Invoke(action)) << action;
}

}  // namespace
}  // namespace ship_test
