/*
 * Checks the turn from an angle in degrees to a direction in the xy plane and back, where up is
 * the start and angles grow anticlockwise. DirectionOf gives a vector of length 1 and FacingOf
 * takes a vector of other lengths too. The single-precision helpers are compared exactly, since
 * their last bit matters here.
 */
#include "core/Angles.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Angles, DirectionOfAnglesCountsAnticlockwiseFromUp) {
  const struct {
    float angle;
    float x, y;
  } cases[] = {{0, 0, 1},   {90, -1, 0}, {180, 0, -1},
               {270, 1, 0}, {360, 0, 1}, {45, -0.70710678f, 0.70710678f}};
  for (const auto& c : cases) {
    const core::Vec3 d = core::DirectionOf(c.angle);
    EXPECT_NEAR(d.x, c.x, 1e-6f) << c.angle;
    EXPECT_NEAR(d.y, c.y, 1e-6f) << c.angle;
    EXPECT_EQ(d.z, 0.0f);
  }
}

TEST(Angles, DirectionUsesTheSinglePrecisionAngle) {
  // θ = (0 + 90) × 3.1415927f / 180 is a float a little above π/2, so the x of "up" is a tiny negative.
  const float theta = 90.0f * 3.1415927f / 180.0f;
  EXPECT_EQ(core::DirectionOf(0).x, static_cast<float>(std::cos(static_cast<double>(theta))));
  EXPECT_LT(core::DirectionOf(0).x, 0.0f);
}

// Straight up gives 360 and not 0. The length plays no part: (-3, -3) gives 135 like any vector in
// that direction.
TEST(Angles, FacingOfDirections) {
  const struct {
    core::Vec3 d;
    float facing;
  } cases[] = {{{1, 0}, 270}, {{0, 1}, 360}, {{0, -1}, 180}, {{-1, 0}, 90}, {{1, 1}, 315}, {{-3, -3}, 135}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(core::FacingOf(c.d), c.facing) << c.d.x << "," << c.d.y;
}

TEST(Angles, FacingTurnsBackIntoTheAngleOfADirection) {
  for (float angle : {10.0f, 100.0f, 200.0f, 300.0f}) {
    EXPECT_NEAR(core::FacingOf(core::DirectionOf(angle)), angle, 1e-3f);
  }
}

TEST(Angles, SinglePrecisionHelpers) {
  EXPECT_EQ(core::DegToRad(180), 3.1415927f);
  EXPECT_EQ(core::Powf(2, 10), 1024.0f);
  // The square is worked out in double precision and rounded to a float once, at the end.
  EXPECT_EQ(core::Powf(1.1f, 2), static_cast<float>(static_cast<double>(1.1f) * static_cast<double>(1.1f)));
  EXPECT_EQ(core::Acosf(-1), 3.1415927f);
  EXPECT_EQ(core::Sinf(0), 0.0f);
}

}  // namespace
