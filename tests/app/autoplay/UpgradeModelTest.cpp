#include "app/autoplay/UpgradeModel.hpp"

#include <gtest/gtest.h>

namespace {

// A fresh shop as its labels read: every row at level 0, prices of the open rows shown.
app::ShopReading FreshShop(double money) {
  app::ShopReading shop;
  shop.price[0] = 50;
  shop.money = money;
  return shop;
}

TEST(UpgradeModel, FirstMoneyBuysTheBasicWeapon) {
  app::PurchasePlan plan = app::BestDamagePurchase(FreshShop(50), 0, {50, {}});
  ASSERT_TRUE(plan.now);
  EXPECT_FALSE(plan.now->super);
  EXPECT_EQ(plan.now->row, ship::kBasicShopRow);
  EXPECT_EQ(plan.now->price, 50);
}

TEST(UpgradeModel, WithoutMoneyItSavesForTheNextLevel) {
  app::PurchasePlan plan = app::BestDamagePurchase(FreshShop(49), 0, {49, {}});
  EXPECT_FALSE(plan.now);
  EXPECT_EQ(plan.savingFor, 50);
}

// A locked row is reached through its prerequisite: at basic level 9 the tenth level opens add-on A,
// whose first level adds far more than the basic weapon's own next level.
TEST(UpgradeModel, ALockedRowCountsThroughItsPrerequisite) {
  app::ShopReading shop = FreshShop(1e6);
  shop.levels.rows[ship::kBasicShopRow] = 9;
  shop.price[0] = 257;
  app::PurchasePlan plan = app::BestDamagePurchase(shop, 0, {1e6, {}});
  ASSERT_TRUE(plan.now);
  EXPECT_EQ(plan.now->row, ship::kBasicShopRow);
  EXPECT_NE(plan.now->why.find("from a plan of"), std::string::npos) << plan.now->why;
}

// Rows that take power stones are out of reach without them, whatever the money.
TEST(UpgradeModel, PowerStonesAreNeededWhereTheRowAsksForThem) {
  app::ShopReading shop = FreshShop(1e12);
  shop.levels.rows[ship::addon::I.ShopRow()] = 60;  // add-on I at 60 opens M
  shop.price[13] = 300;
  shop.powerStones = 0;
  for (int i = 0; i < 40; ++i) {
    app::PurchasePlan plan = app::BestDamagePurchase(shop, 0, {shop.money, {}});
    ASSERT_TRUE(plan.now);
    EXPECT_NE(plan.now->row, ship::addon::M.ShopRow());
    ++shop.levels.rows[static_cast<size_t>(plan.now->row)];
    shop.price[static_cast<size_t>(plan.now->row)].reset();
  }
}

// Penetration is worth nothing against meteors that take every hit, and something against an armoured
// boss the player wants to beat.
TEST(UpgradeModel, PenetrationPaysOnlyAgainstArmour) {
  app::Loadout ship;
  ship.rows[ship::kBasicShopRow] = 50;
  app::Loadout pierced = ship;
  pierced.supers[0] = 10;
  EXPECT_EQ(app::Reckon(ship, 1).single, app::Reckon(pierced, 1).single);
  EXPECT_GT(app::Reckon(pierced, 0.3).single, app::Reckon(ship, 0.3).single);

  // Only the basic weapon left to level (every add-on done): near Earth it buys that; against a boss
  // that lets a tenth of each hit through, the basic weapon's penetration.
  app::ShopReading shop = FreshShop(1e11);
  shop.levels = ship;
  shop.price[0] = 300e6;
  for (int row = 1; row < app::kShopRows; ++row) shop.done[static_cast<size_t>(row)] = true;
  shop.superPrice[0] = 80e6;
  shop.superStones[0] = 1;
  shop.powerStones = 1000;
  app::PurchasePlan crowd = app::BestDamagePurchase(shop, 0, {shop.money, {}});
  ASSERT_TRUE(crowd.now);
  EXPECT_FALSE(crowd.now->super);
  app::PurchasePlan vsBoss = app::BestDamagePurchase(shop, 0, {shop.money, 0.1});
  ASSERT_TRUE(vsBoss.now);
  EXPECT_TRUE(vsBoss.now->super);
  EXPECT_EQ(vsBoss.now->row, ship::kBasicShopRow);
}

TEST(UpgradeModel, ForecastPricesFollowTheShopsGrowth) {
  EXPECT_EQ(app::ForecastPrice(0, 0), 50);
  EXPECT_EQ(app::ForecastPrice(1, 1), 87);
  EXPECT_EQ(app::ForecastPrice(0, 200), 300e6);
  EXPECT_EQ(app::ForecastPrice(app::kRowP, 2), 40e6);
  EXPECT_EQ(app::ForecastSuperPrice(0, 0), 80e6);
  EXPECT_EQ(app::SuperStones(app::kSuperE, 20), 2);
}

}  // namespace
