#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, SameSeedSameSequence) {
  eng::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.RangeInt(0, 1000), b.RangeInt(0, 1000));
  EXPECT_EQ(a.RangeFloat(0, 1), b.RangeFloat(0, 1));
}

TEST(Random, IntegersStayBelowTheUpperBoundAndCoverTheRest) {
  eng::Random random(1);
  std::array<int, 4> seen{};
  for (int i = 0; i < 10'000; ++i) {
    const int32_t x = random.RangeInt(3, 7);
    ASSERT_GE(x, 3);
    ASSERT_LT(x, 7);
    ++seen[static_cast<size_t>(x - 3)];
  }
  for (int count : seen) EXPECT_NEAR(count, 2500, 250);
  EXPECT_EQ(random.RangeInt(5, 5), 5);
  EXPECT_EQ(random.RangeInt(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    const int32_t x = random.RangeInt(INT32_MIN, INT32_MAX);
    ASSERT_LT(x, INT32_MAX);
  }
}

TEST(Random, FloatsReachBothEnds) {
  // 24 random bits: each end comes up about once in 16.7 million draws. With this seed both have come
  // up by draw 510,387, which keeps the test quick; the sequence is fixed, so it stays so.
  eng::Random random(634);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 1'000'000 && !(sawLow && sawHigh); ++i) {
    const float x = random.RangeFloat(-2, 5);
    ASSERT_GE(x, -2.0f);
    ASSERT_LE(x, 5.0f);
    sawLow |= x == -2.0f;
    sawHigh |= x == 5.0f;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
  EXPECT_EQ(random.RangeFloat(1.5f, 1.5f), 1.5f);
}

}  // namespace
