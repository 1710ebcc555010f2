#pragma once
#include <cmath>

#include "platform/Transform.hpp"

namespace eng {

// Engine-internal arithmetic of Transform, shared with the trigger pass so that both compute world
// values with the same operations in the same order.

// Rotation about the screen normal; computed in double and rounded once. No rotation, or a point on
// the axis, is exact.
inline core::Vec3 RotateZ(core::Vec3 v, float degrees) {
  if (degrees == 0 || (v.x == 0 && v.y == 0)) return v;
  const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double x = v.x;
  const double y = v.y;
  return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c), v.z};
}

inline constexpr core::Vec3 kUnitScale{1, 1, 1};

// One level of the chain, local to parent space: scale, rotate, translate. A unit scale and no
// rotation are skipped, which changes no result.
inline core::Vec3 LocalToParent(const Transform& t, core::Vec3 p) {
  if (t.localScale != kUnitScale) p = {p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
  return RotateZ(p, t.localRotation) + t.localPosition;
}

}  // namespace eng
