#pragma once
#include <cmath>

namespace core {

// A point or vector of the world: x right, y up the screen, z toward the viewer. World units.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float px, float py, float pz = 0) : x(px), y(py), z(pz) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return static_cast<float>(std::sqrt(static_cast<double>(SqrMagnitude()))); }
  // Unit vector in the same direction; the zero vector for lengths below 1e-5.
  Vec3 Normalized() const;
};

struct Vec2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Vec2&) const = default;
};

float Dot(Vec3 a, Vec3 b);
float Distance(Vec3 a, Vec3 b);
// Distance in the screen plane (x and y only).
float PlanarDistance(Vec3 a, Vec3 b);
// Unsigned angle in degrees between two vectors, 0 when either is (nearly) zero.
float AngleBetween(Vec3 a, Vec3 b);

}  // namespace core
