/*
 * Converts between angles in degrees and directions in the x-y plane, with 0 pointing up and
 * angles growing counterclockwise; the trigonometry is computed in double and rounded to float at
 * the end.
 */
#include "core/Angles.hpp"

#include <cmath>

namespace core {

float DegToRad(float degrees) {
  return degrees * kPi / 180.0f;
}

Vec3 DirectionOf(float angleDegrees) {
  const float theta = (angleDegrees + 90.0f) * kPi / 180.0f;
  return {Cosf(theta), Sinf(theta), 0};
}

// Reverses DirectionOf: (1, 0, 0) lies 90 degrees from up and gives 270. Exactly straight up gives
// 360, not 0.
float FacingOf(Vec3 direction) {
  const float fromUp = AngleBetween(direction, Vec3(0, 1, 0));
  return direction.x >= 0 ? 360.0f - fromUp : fromUp;
}

float Cosf(float radians) {
  return static_cast<float>(std::cos(static_cast<double>(radians)));
}
float Sinf(float radians) {
  return static_cast<float>(std::sin(static_cast<double>(radians)));
}
float Powf(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
float Acosf(float x) {
  return static_cast<float>(std::acos(static_cast<double>(x)));
}

}  // namespace core
