// Super upgrades: prices with their two caps, the penetration and range labels, the warp button.
#include <gtest/gtest.h>

#include <string>

#include "ship/ShipFixture.hpp"

namespace ship_test {
namespace {

// Checks the five super rows by setting a level and refreshing with SuperSet, or by buying with a
// prepared wallet. The label and the purchase are compared separately because they part at high
// levels: the purchase price stops at 100,000,000,000 while the label goes on. Row 4 is the warp
// range, and its first level also brings up the warp button.
class Super : public ShipFixture {
 protected:
  void SetUp() override { Start(); }
  // SuperSet has to follow the direct write, since it derives both the labels and the SuperPower
  // values from the level.
  void At(int row, int32_t level) {
    player->State().levels.SuperLevels[static_cast<size_t>(row)] = level;
    player->SuperSet();
  }
  const std::string& Money(int row) const { return player->Super_Moneys[static_cast<size_t>(row)]->text; }
  const std::string& About(int row) const { return player->Super_Abouts[static_cast<size_t>(row)]->text; }
};

// The figures of rows 0 and 3 fit 80,000,000 + 20,000,000 a level with one more stone every 5
// levels; row 4 fits 90,000,000 + 10,000,000 with one more every 20. The range grows by 5
// light-years a level and stops at 384 × 5 = 1,920, while its price still rises at level 400.
TEST_F(Super, LabelsAtLevelsZeroFiveAndTwenty) {
  struct Case {
    int row;
    int32_t level;
    const char* money;
    const char* about;
  };
  const Case cases[] = {
      {0, 0, "비용 : 80,000,000원\n파워스톤 1개", "- 관통력 0"},
      {0, 1, "비용 : 100,000,000원\n파워스톤 1개", "- 관통력 5"},
      {0, 5, "비용 : 180,000,000원\n파워스톤 2개", "- 관통력 25"},
      {3, 20, "비용 : 480,000,000원\n파워스톤 5개", "- 관통력 100"},
      {4, 0, "비용 : 90,000,000원\n파워스톤 1개", "- 최대 0.00광년"},
      {4, 20, "비용 : 290,000,000원\n파워스톤 2개", "- 최대 100.00광년"},
      {4, 384, "비용 : 3,930,000,000원\n파워스톤 20개", "- 최대 1,920.00광년"},
      {4, 400, "비용 : 4,090,000,000원\n파워스톤 21개", "- 최대 1,920.00광년"},
  };
  for (const Case& c : cases) {
    At(c.row, c.level);
    EXPECT_EQ(Money(c.row), c.money) << "row " << c.row << " level " << c.level;
    EXPECT_EQ(About(c.row), c.about) << "row " << c.row << " level " << c.level;
    EXPECT_EQ(player->Super_Levels[static_cast<size_t>(c.row)]->text, "- 레벨 : " + std::to_string(c.level));
  }
}

// Exact payment is enough and leaves both balances at 0. Afterwards a missing stone blocks the
// purchase without touching the money.
TEST_F(Super, PurchaseTakesMoneyAndStonesAndRaisesTheValue) {
  player->State().wallet.Money = 80'000'000;
  player->State().wallet.PowerStone = 1;
  player->BuySuper(super::C);
  EXPECT_EQ(player->State().levels.SuperLevels[2], 1);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 0);
  EXPECT_EQ(player->State().wallet.PowerStone, 0);
  EXPECT_FLOAT_EQ(player->SuperPowerC, 0.005f);

  player->State().wallet.Money = 1e9;  // money enough, no stone
  player->BuySuper(super::C);
  EXPECT_EQ(player->State().levels.SuperLevels[2], 1);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 1e9);
}

TEST_F(Super, LabelShowsTheUncappedPriceWhileAPurchaseTakesTheCap) {
  At(0, 4997);  // 20,000,000 × 4,996 + 100,000,000 first exceeds 100,000,000,000 here
  EXPECT_EQ(Money(0), "비용 : 100,020,000,000원\n파워스톤 1,000개");
  // More than the label asks for, so the amount taken shows which price applied: 250 billion less
  // the capped 100 billion leaves 150 billion. The stones are not reduced, and all 1,000 go.
  player->State().wallet.Money = 250'000'000'000;
  player->State().wallet.PowerStone = 1000;
  player->BuySuper(super::A);
  EXPECT_EQ(player->State().levels.SuperLevels[0], 4998);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 150'000'000'000);
  EXPECT_EQ(player->State().wallet.PowerStone, 0);
}

TEST_F(Super, FirstWarpRangePurchaseShowsTheWarpButton) {
  EXPECT_FALSE(player->Skill_Warp->activeSelf());
  // One short of the price, with the stone at hand, so money alone holds the purchase and the
  // button back.
  player->State().wallet.Money = 89'999'999;
  player->State().wallet.PowerStone = 1;
  player->BuySuper(super::E);
  EXPECT_FALSE(player->Skill_Warp->activeSelf());

  player->State().wallet.Money = 90'000'000;
  player->BuySuper(super::E);
  EXPECT_TRUE(player->Skill_Warp->activeSelf());
  EXPECT_FLOAT_EQ(player->SuperPowerE, 5);
}

}  // namespace
}  // namespace ship_test
