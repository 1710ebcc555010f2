#pragma once
#include "core/Vec3.hpp"

namespace core {

inline constexpr float kPi = 3.1415927f;

// Degrees to radians as the game writes it: a × 3.1415927 / 180, single precision.
float DegToRad(float degrees);
// Direction of an angle: 0 up the screen, growing anticlockwise.
// (cos θ, sin θ, 0) with θ = (A + 90) × 3.1415927 / 180, single precision.
Vec3 DirectionOf(float angleDegrees);
// Facing of a direction: a = unsigned angle between d and straight up; 360 − a when d.x ≥ 0, else a.
// Straight up gives 360, right 270, down 180, left 90.
float FacingOf(Vec3 direction);

// Single-precision cosine, sine, power and arc-cosine: computed in double, rounded to float once.
float Cosf(float radians);
float Sinf(float radians);
float Powf(float base, float exponent);
float Acosf(float x);

}  // namespace core
