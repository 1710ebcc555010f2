// The BigBang and Barrier skills, the warp window and the community page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "meteors/MobMove.hpp"
#include "ship/ShipFixture.hpp"

namespace ship_test {
namespace {

// Exercises the skill buttons and the warp window through the calls the buttons make, with meteors
// placed by hand. An action takes effect at once, while cooldowns, the barrier's time and its
// warning advance only with the 0.02 s steps. The set-up provides smoke before Start and sets the
// run live, since the skills do nothing while it is paused.
class Skills : public ShipFixture {
 protected:
  void SetUp() override {
    WithSmoke(4);
    Start();
    Live();
  }
  // The returned reference is to a component on a scene object, so a test can read the health left
  // after the hit. Defense acts as a damage factor: 1 lets the full damage through, 0.2 a fifth of
  // it.
  MobMove& Meteor(double hp, float defense, float size, core::Vec3 at = {}) {
    eng::GameObject& object = scene.CreateObject("Mob", "Mob");
    object.transform().SetPosition(at);
    auto& mob = object.AddComponent<MobMove>();
    mob.HPPoint = hp;
    mob.Defense = defense;
    mob.Size = size;
    return mob;
  }
};

// Damage is Power × BigBang_Power × (Defense + SuperPowerC): 100 × 2 × 0.25 takes 50 from the
// first meteor. A meteor without health is left out, so it gets neither damage nor smoke.
TEST_F(Skills, BigBangHitsEveryLiveMeteorThroughTheDamageRule) {
  player->Power = 100;
  player->BigBang_Power = 2;
  player->SuperPowerC = 0.05f;
  MobMove& weak = Meteor(1000, 0.2f, 1.5f);  // factor 0.25
  MobMove& dead = Meteor(0, 1, 1);
  player->BigBangAct();
  // The factor is added in float and widened afterwards; adding in double would give a slightly
  // different value and fail this comparison.
  EXPECT_DOUBLE_EQ(weak.HPPoint, 1000 - 100 * 2 * static_cast<double>(0.2f + 0.05f));
  EXPECT_EQ(weak.LastHitBy, "bigbang");
  EXPECT_DOUBLE_EQ(dead.HPPoint, 0);
  EXPECT_EQ(SmokeSizes(), std::vector<float>{1});  // Size 1.5: half is below 1
  EXPECT_FLOAT_EQ(player->State().run.BigBang_CoolCur, player->BigBang_CoolMax);
  EXPECT_EQ(player->BigBang_Sound->playCount, 1);
  EXPECT_EQ(player->BigBang_Ani->CurrentState(), "BigBang_Act");

  // Recharging: a second press does nothing.
  player->BigBangAct();
  EXPECT_DOUBLE_EQ(weak.HPPoint, 1000 - 100 * 2 * static_cast<double>(0.2f + 0.05f));

  // Clears the recharge by hand so that the clamp can be tried: 0.2 + 0.9 = 1.1 counts as 1, and
  // the hit takes exactly 200.
  player->State().run.BigBang_CoolCur = 0;
  player->SuperPowerC = 0.9f;  // factor clamped to 1
  const double before = weak.HPPoint;
  player->BigBangAct();
  EXPECT_DOUBLE_EQ(weak.HPPoint, before - 200);
}

// Smoke is half the meteor's size but at least 1: size 4 gives 2, size 1.5 would give 0.75 and
// gets 1. It appears where the meteor is.
TEST_F(Skills, BigBangSmokeGrowsWithTheMeteor) {
  Meteor(1e9, 1, 4, {5, 6});
  Meteor(1e9, 1, 1.5f, {-5, 6});
  player->BigBangAct();
  EXPECT_EQ(SmokeSizes(), (std::vector<float>{2, 1}));
  const auto& smokes = gmObject->GetComponent<SmokePooling>()->Smokes;
  EXPECT_EQ(smokes[0]->transform().Position(), core::Vec3(5, 6));
}

// A press during a pause must not use up the skill either, so the cooldown stays at 0 as well.
TEST_F(Skills, BigBangWaitsWhileTheRunIsPaused) {
  MobMove& mob = Meteor(1000, 1, 1);
  Live(false);
  player->BigBangAct();
  EXPECT_DOUBLE_EQ(mob.HPPoint, 1000);
  EXPECT_FLOAT_EQ(player->State().run.BigBang_CoolCur, 0);
}

// The saved 200 s are first cut to the new maximum of 25, and then the step takes its 0.02 s. The
// image shows the part already recharged, here 0.02 / 25.
TEST_F(Skills, LoweredBigBangMaximumCutsASavedCooldown) {
  player->State().run.BigBang_CoolCur = 200;             // saved under the scene's 300-second maximum
  player->State().levels.AddonLev[addon::O.index] = 60;  // CoolMaxO = max(300 − 330, 25)
  player->AddonShopSet();
  Steps(1);
  EXPECT_FLOAT_EQ(player->BigBang_CoolMax, 25);
  EXPECT_FLOAT_EQ(player->State().run.BigBang_CoolCur, 25 - 0.02f);
  EXPECT_FLOAT_EQ(player->BigBang_Img->fillAmount, (25 - (25 - 0.02f)) / 25);
}

// The barrier lasts one second at level 1, which lies wholly within the two-second warning, so the
// first step already switches the animation. Sixty more steps are 1.2 s and outlast it.
TEST_F(Skills, ShortBarrierWarnsFromItsFirstStepAndDrops) {
  player->State().levels.AddonLev[addon::P.index] = 1;  // PowerP = clamp(1, 1, 20)
  player->AddonShopSet();
  player->BarrierAct();
  EXPECT_TRUE(player->Barrier_Obj->activeSelf());
  EXPECT_EQ(player->Barrier_Ani->CurrentState(), "Barrier_Act");
  EXPECT_EQ(player->Barrier_Sound->playCount, 1);
  Steps(1);
  EXPECT_EQ(player->Barrier_Ani->CurrentState(), "Barrier_Warn");
  EXPECT_FLOAT_EQ(player->State().run.BarrierLeft, 1 - 0.02f);
  Steps(60);
  EXPECT_FALSE(player->Barrier_Obj->activeSelf());
  EXPECT_LE(player->State().run.BarrierLeft, 0);

  player->BarrierAct();  // recharging
  EXPECT_LE(player->State().run.BarrierLeft, 0);
}

TEST_F(Skills, LongBarrierWarnsOnlyInItsLastTwoSeconds) {
  player->State().levels.AddonLev[addon::P.index] = 10;  // 5.5 seconds
  player->AddonShopSet();
  player->BarrierAct();
  // The ten steps after this check bring the time left from 2.1 s to 1.9 s, across the two-second
  // mark.
  Steps(170);  // 3.4 s: 2.1 s left
  EXPECT_EQ(player->Barrier_Ani->CurrentState(), "Barrier_Act");
  Steps(10);
  EXPECT_EQ(player->Barrier_Ani->CurrentState(), "Barrier_Warn");
}

TEST_F(Skills, WarpAcceptsOnlyDistancesWithinTheRange) {
  player->State().levels.SuperLevels[4] = 20;  // 100 light-years
  player->SuperSet();
  struct Case {
    const char* entry;
    bool accepted;
    float lightYear;
  };
  const Case cases[] = {
      {"100", true, 100}, {"0", true, 0},     {"-0", true, 0},   {"37.5", true, 37.5f},
      {"100.5", false, 0}, {"-1", false, 0},  {"", false, 0},    {"-", false, 0},
      {".", false, 0},    {"-.", false, 0},   {"abc", false, 0}, {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    // A distance no entry asks for, so a refused warp can be told from an accepted one by the
    // value that remains.
    gm->State().run.LightYear = 55;
    player->OpenWarp();
    EXPECT_FALSE(gm->GameStart());
    player->Txt_Warp->text = c.entry;
    player->WarnWarp();
    EXPECT_EQ(player->Txt_Warn->activeSelf(), !c.accepted) << '"' << c.entry << '"';
    player->WarpAct();
    // A refused entry leaves the window open and the run paused, with the distance untouched; an
    // accepted one closes the window and resumes the run.
    EXPECT_EQ(player->UI_Warp->activeSelf(), !c.accepted) << '"' << c.entry << '"';
    EXPECT_EQ(gm->GameStart(), c.accepted) << '"' << c.entry << '"';
    if (c.accepted) {
      EXPECT_FLOAT_EQ(gm->State().run.LightYear, c.lightYear) << '"' << c.entry << '"';
      // Negative zero compares equal to zero, so the check above cannot tell them apart; the entry
      // \"-0\" must arrive without its sign.
      EXPECT_FALSE(std::signbit(gm->State().run.LightYear)) << '"' << c.entry << '"';
      EXPECT_EQ(playerAnimator->CurrentState(), "Warp");
    } else {
      EXPECT_FLOAT_EQ(gm->State().run.LightYear, 55) << '"' << c.entry << '"';
      // The window is still open after a refusal and is closed here before the next case opens it
      // again.
      player->CloseWarp();
    }
    playerAnimator->Rebind();
  }
}

TEST_F(Skills, CommunityButtonOpensThePage) {
  player->GoCafe();
  ASSERT_EQ(os.openedUrls.size(), 1u);
  EXPECT_EQ(os.openedUrls[0], "https://cafe.example/orbalune");
}

}  // namespace
}  // namespace ship_test
