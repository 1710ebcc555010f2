/*
 * Puts single stars through a MeteorScene and checks how each one ends. The table test places a
 * star on the ship and compares wallet, text, sound and smoke for mixes of barrier and booster;
 * the others cover a star handed out during a pause and one that misses. MakeStar has to come
 * before Star(0), which fetches the star it handed out.
 */
#include <gtest/gtest.h>

#include <string>

#include "meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

struct StarCase {
  const char* name;
  float burnTime, barrier;
  double before;
  const char* shown;  // empty: no text
  core::Color colour;
  double after;
};

class StarContact : public testing::TestWithParam<StarCase> {};

// A star of MoneyAdd 0.25 and MaxLY 200 meets the ship at 300 light-years.
TEST_P(StarContact, CostsUnprotectedPaysUnderTheBarrierAndVanishesWithSmokeAndSound) {
  const StarCase& c = GetParam();
  MeteorScene m;
  m.gm->State().run.LightYear = 300;
  m.player->State().wallet.Money = c.before;
  m.player->State().levels.BurnTime = c.burnTime;
  m.gm->State().run.BarrierLeft = c.barrier;
  m.stars->MakeStar(0, 0);
  StarMove& star = m.Star(0);
  m.Place(star, {0.5f, 0, 0});
  m.Step();

  EXPECT_EQ(star.LifeTime, 0);
  EXPECT_EQ(m.player->State().wallet.Money, c.after);
  EXPECT_EQ(m.LastText(), c.shown);
  // A row without text has no Texts()[0] to read, so its colour is not compared.
  if (*c.shown != '\0') {
    EXPECT_EQ(m.Texts()[0]->color, c.colour);
  }
  EXPECT_EQ(m.Stat("stars.met"), 1);

  // One more step puts the spent star away; the wallet is compared again because a contact may
  // count only once.
  m.Step();
  EXPECT_FALSE(star.Using);
  EXPECT_FALSE(star.gameObject().activeSelf());
  EXPECT_EQ(m.player->State().wallet.Money, c.after);
  EXPECT_EQ(m.starSound->playCount, 1);
  ASSERT_EQ(m.Smokes().size(), 1u);
  const auto& puff = *m.Smokes()[0]->Body->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(puff.sprite, m.smokes->Smokes_Img[1]);
  EXPECT_EQ(puff.tint, m.smokes->Smokes_Clr[4]);
  EXPECT_FLOAT_EQ(m.Smokes()[0]->gameObject().transform().localScale.x, core::EffectSize(star.Size));
}

// The barrier turns a loss of 5,250 into a gain of 1,020, and the booster on top triples that to
// 3,060. The wallet stays between 0 and 500,000,000,000: 4,000 - 5,250 ends at 0, and
// 499,999,999,000 + 1,020 ends at the cap, while the text still shows the full amount.
INSTANTIATE_TEST_SUITE_P(
    StarMove, StarContact,
    testing::Values(StarCase{"Unprotected", 0, 0, 10'000, "-5,250원", core::kTextRed, 4'750},
                    StarCase{"UnprotectedFloorAtZero", 0, 0, 4'000, "-5,250원", core::kTextRed, 0},
                    StarCase{"Barrier", 0, 5, 10'000, "1,020원", core::kTextYellow, 11'020},
                    StarCase{"BarrierAndBooster", 5, 5, 10'000, "3,060원", core::kTextYellow, 13'060},
                    StarCase{"BoosterAlone", 5, 0, 10'000, "", core::kTextRed, 10'000},
                    StarCase{"BarrierAtTheCap", 0, 5, 499'999'999'000.0, "1,020원", core::kTextYellow,
                             500'000'000'000.0}),
    [](const testing::TestParamInfo<StarCase>& row) { return std::string(row.param.name); });

TEST(StarMove, AStarHandedOutWhilePausedWaitsWhereItWasPlacedThenSetsOffAtTheCentre) {
  MeteorScene m;
  m.gm->Change(GMMove::ScreenChange::MenuOpened);
  m.stars->MakeStar(0, 0);
  StarMove& star = m.Star(0);
  const core::Vec3 placed = star.gameObject().transform().Position();
  m.Step(5);
  EXPECT_EQ(star.gameObject().transform().Position(), placed);
  EXPECT_EQ(star.LifeTime, 30);

  m.gm->Change(GMMove::ScreenChange::RunStarted);
  m.Step();
  const core::Vec3 v = m.BodyOf(star).velocity;
  EXPECT_NEAR(v.Magnitude(), star.Speed, 1e-4);
  // `placed` is also the vector from the centre to the star, so its negative points inward.
  EXPECT_LT(core::AngleBetween(v, placed * -1.0f), 0.05f);
}

TEST(StarMove, AStarThatMissesLivesThirtySecondsOfLivePlay) {
  MeteorScene m;
  m.stars->MakeStar(0, 0);
  StarMove& star = m.Star(0);
  m.BodyOf(star).velocity = {0, 0, 0.001f};  // drifts without nearing the ship
  // At 0.02 s a step, 30 s take 1,500 steps: after 1,499 the star still lives, and three more
  // cover rounding and the step that puts it away.
  m.Step(1499);
  EXPECT_TRUE(star.Using);
  m.Step(3);
  EXPECT_FALSE(star.Using);
  EXPECT_EQ(m.starSound->playCount, 1);
  EXPECT_EQ(m.Smokes().size(), 1u);
}

}  // namespace
