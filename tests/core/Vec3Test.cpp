/*
 * Checks that vectors too short to have a direction give zero, both when normalized and as an
 * angle, and that angles come in degrees.
 */
#include "core/Vec3.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Vec3, NormalizedOfTinyVectorIsZero) {
  EXPECT_EQ(core::Vec3(1e-6f, 0, 0).Normalized(), core::Vec3());
  EXPECT_FLOAT_EQ(core::Vec3(3, 4, 0).Normalized().x, 0.6f);
}

TEST(Vec3, AngleBetweenUpAndDirections) {
  const core::Vec3 up(0, 1, 0);
  EXPECT_FLOAT_EQ(core::AngleBetween(up, {1, 0, 0}), 90.0f);
  EXPECT_FLOAT_EQ(core::AngleBetween(up, {0, -1, 0}), 180.0f);
  EXPECT_EQ(core::AngleBetween(up, {0, 0, 0}), 0.0f);
}

}  // namespace
