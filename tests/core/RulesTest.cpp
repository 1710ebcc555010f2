/*
 * Checks the game's arithmetic on plain numbers: damage, effect size, rounding, money, capped
 * counts and countdowns. Several rules change their first argument in place, so the tests keep it
 * in a variable and look at it afterwards. Results that would leave their range are cut to its
 * edge and not refused.
 */
#include "core/Rules.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The factor is defense plus super, held between 0 and 1: 0.5 + 0.25 takes 75 of 100, and 0.75 +
// 0.5 = 1.25 counts as 1. The last case adds floats before widening, since adding doubles would
// give a slightly different loss.
TEST(Rules, DamageIsPowerTimesTheClampedFactor) {
  const struct {
    double power;
    float defense, super;
    double lost;
  } cases[] = {
      {100, 0.5f, 0.25f, 75},
      {100, 0.75f, 0.5f, 100},  // clamped at 1
      {100, 0, 0, 0},
      {100, -0.5f, 0.25f, 0},                                 // clamped at 0: a hit never heals
      {3, 0.1f, 0.2f, 3 * static_cast<double>(0.1f + 0.2f)},  // sum in single precision
  };
  for (const auto& c : cases) {
    double hp = 500;
    core::ApplyDamage(hp, c.power, c.defense, c.super);
    EXPECT_DOUBLE_EQ(500 - hp, c.lost) << c.defense << " + " << c.super;
  }
}

// Half the given size, but not below 1: 6 gives 3, while 0.5 would give 0.25 and is raised to 1.
TEST(Rules, EffectSizeIsAtLeastOne) {
  EXPECT_EQ(core::EffectSize(6), 3.0f);
  EXPECT_EQ(core::EffectSize(2), 1.0f);
  EXPECT_EQ(core::EffectSize(0.5f), 1.0f);
}

TEST(Rules, ZeroVelocityThreshold) {
  EXPECT_TRUE(core::IsZeroVelocity({}));
  EXPECT_TRUE(core::IsZeroVelocity({9e-6f, 0, 0}));
  // The length counts, not the single parts: two parts of 1e-5 make about 1.4e-5.
  EXPECT_FALSE(core::IsZeroVelocity({1e-5f, 1e-5f, 0}));
  EXPECT_FALSE(core::IsZeroVelocity({0, 0.001f, 0}));
}

// Halves go to the even neighbour. The last case is just below a half, and adding 0.5 before
// cutting the fraction would wrongly make it 1.
TEST(Rules, RoundHalfEven) {
  const std::pair<double, double> cases[] = {{2.5, 2},
                                             {3.5, 4},
                                             {-2.5, -2},
                                             {-3.5, -4},
                                             {0.5, 0},
                                             {1.5, 2},
                                             {2.4, 2},
                                             {2.6, 3},
                                             {-2.6, -3},
                                             {1e17, 1e17},
                                             {0.49999999999999994, 0}};
  for (const auto& [amount, rounded] : cases) EXPECT_EQ(core::RoundHalfEven(amount), rounded) << amount;
}

TEST(Rules, MoneyIsCappedAndFloored) {
  double money = 499'999'999'990.0;
  core::AddMoney(money, 100);
  EXPECT_EQ(money, core::kMoneyCap);
  core::AddMoney(money, 1);
  EXPECT_EQ(money, core::kMoneyCap);
  money = 30;
  core::SubtractMoney(money, 50);
  EXPECT_EQ(money, 0);
  core::SubtractMoney(money, 1);
  EXPECT_EQ(money, 0);
  money = 30;
  core::SubtractMoney(money, 12.5);
  EXPECT_EQ(money, 17.5);
}

TEST(Rules, AddClampedNeverOverflows) {
  const int32_t cap = core::kPowerStoneCap;
  EXPECT_EQ(core::AddClamped(10, 5, cap), 15);
  EXPECT_EQ(core::AddClamped(cap - 1, 5, cap), cap);
  EXPECT_EQ(core::AddClamped(10, -50, cap), 0);
  // The sum of these two does not fit 64 bits either, so the limit has to be applied without
  // forming it first. The next case does the same at the lower end, where the floor is 0.
  EXPECT_EQ(core::AddClamped(std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int32_t>::max()),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(core::AddClamped(std::numeric_limits<int32_t>::min(), std::numeric_limits<int64_t>::min(), cap),
            0);
}

TEST(Rules, CountDownActsOnceAtOrBelowZeroAndReloads) {
  float cur = 0.05f;
  int acted = 0;
  for (int step = 0; step < 10; ++step) acted += core::CountDown(cur, 0.05f, 0.02f) ? 1 : 0;
  // 0.05 → 0.03 → 0.01 → −0.01, acts, reload; the same again: acts on the 4th and 8th steps.
  EXPECT_EQ(acted, 2);
  float zero = 0;
  // The check comes before the subtraction, so a timer at zero acts at once and is left at the
  // full 1.5, with no 0.02 taken off.
  EXPECT_TRUE(core::CountDown(zero, 1.5f, 0.02f));
  EXPECT_EQ(zero, 1.5f);
  float paused = 0.3f;
  EXPECT_FALSE(core::CountDown(paused, 1, 0));
  EXPECT_EQ(paused, 0.3f);
}

}  // namespace
