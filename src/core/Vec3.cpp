/*
 * Derives lengths, directions and angles from the vector type's own operators, with cut-offs that
 * avoid dividing by tiny lengths.
 */
#include "core/Vec3.hpp"

#include <algorithm>

namespace core {

Vec3 Vec3::Normalized() const {
  const float length = Magnitude();
  if (length <= 1e-5f) return {};
  return *this / length;
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

float PlanarDistance(Vec3 a, Vec3 b) { return Vec3(a.x - b.x, a.y - b.y, 0).Magnitude(); }

float AngleBetween(Vec3 a, Vec3 b) {
  const double product = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
  if (product < 1e-15) return 0;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return NaN.
  const double cosine = std::clamp(static_cast<double>(Dot(a, b)) / product, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 57.29578);
}

}  // namespace core
