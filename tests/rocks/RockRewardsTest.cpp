/*
 * Checks the rock reward rules without a scene: a roll maps to a find, the find and the number of
 * destroyed meteors give money or power stones, and the reward gives its text and picture. Where a
 * rock is broken, SeedFor supplies a seed, a fresh generator is built from it and BreakRock makes
 * its draws, so the outcome is fixed. No state passes from one test to the next.
 */
#include "rocks/RockRewards.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Random.hpp"
#include "rocks/RockSeeds.hpp"

namespace {

using rocks::RockFind;

// The upper bound of each band is inclusive. std::nextafter gives the closest float above a bound,
// so 40 must still be a pebble while the very next value is iron ore.
TEST(RockRewards, RollBoundariesBelongToTheLowerFind) {
  struct Case {
    float roll;
    RockFind find;
  };
  const Case cases[] = {
      {0, RockFind::Pebble},
      {40, RockFind::Pebble},
      {std::nextafter(40.0f, 100.0f), RockFind::IronOre},
      {60, RockFind::IronOre},
      {std::nextafter(60.0f, 100.0f), RockFind::PowerStones},
      {80, RockFind::PowerStones},
      {std::nextafter(80.0f, 100.0f), RockFind::Gold},
      {95, RockFind::Gold},
      {std::nextafter(95.0f, 100.0f), RockFind::Diamond},
      {100, RockFind::Diamond},
  };
  for (const Case& c : cases) EXPECT_EQ(rocks::FindOfRoll(c.roll), c.find) << "roll " << c.roll;
}

// Money is a base plus an amount per destroyed meteor: a pebble gives 100 + 1234 × 5 = 6,270 and a
// diamond 500 + 1234 × 200 = 247,300.
TEST(RockRewards, MoneyGrowsWithTheMeteorsDestroyed) {
  struct Case {
    RockFind find;
    double killStones;
    double money;
    std::string text;
    size_t picture;
  };
  const Case cases[] = {
      {RockFind::Pebble, 0, 100, "돌맹이가 나왔습니다! (+100원)", 0},
      {RockFind::IronOre, 0, 150, "철광석이 나왔습니다! (+150원)", 1},
      {RockFind::Gold, 0, 300, "금이 나왔습니다! (+300원)", 2},
      {RockFind::Diamond, 0, 500, "다이아가 나왔습니다! (+500원)", 3},
      {RockFind::Pebble, 1234, 6270, "돌맹이가 나왔습니다! (+6,270원)", 0},
      {RockFind::Diamond, 1234, 247300, "다이아가 나왔습니다! (+247,300원)", 3},
  };
  for (const Case& c : cases) {
    // SeedFor searches with zero kills, so this relies on the kill count changing the money but
    // not the draws.
    eng::Random random(rocktest::SeedFor(c.find));
    const rocks::RockReward reward = rocks::BreakRock(random, c.killStones);
    EXPECT_EQ(reward.find, c.find);
    EXPECT_EQ(reward.money, c.money);
    EXPECT_EQ(reward.powerStones, 0);
    EXPECT_EQ(rocks::RewardText(reward), c.text);
    EXPECT_EQ(rocks::PictureOf(reward.find), c.picture);
  }
}

TEST(RockRewards, PowerStonesAreOneToTenWithoutMoney) {
  for (int32_t wanted = 1; wanted <= 10; ++wanted) {
    eng::Random random(rocktest::SeedFor(RockFind::PowerStones, wanted));
    // The kill count is not zero here, so a money of 0 shows that kills add nothing to a
    // power-stone find.
    const rocks::RockReward reward = rocks::BreakRock(random, 1234);
    EXPECT_EQ(reward.powerStones, wanted);
    EXPECT_EQ(reward.money, 0);
    EXPECT_EQ(rocks::RewardText(reward), "파워스톤이 나왔습니다! (+" + std::to_string(wanted) + "개)");
    EXPECT_EQ(rocks::PictureOf(reward.find), 4u);
  }
}

}  // namespace
