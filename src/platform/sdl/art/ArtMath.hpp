#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace eng::sdl::art {

inline constexpr float kPi = 3.14159265f;

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline V2 Rotate(V2 p, float degrees) {
  const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smooth(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Coverage of a signed distance (negative inside) with an anti-aliased edge one pixel wide.
inline float Cover(float distance, float pixel) { return Clamp01(0.5f - distance / pixel); }

// Signed distances, negative inside.
inline float SdCircle(V2 p, V2 c, float r) { return Length(p - c) - r; }
inline float SdEllipse(V2 p, V2 c, float rx, float ry) {
  // Scaled-circle approximation: exact on the axes, close enough for art.
  const V2 d{(p.x - c.x) / rx, (p.y - c.y) / ry};
  const float k = Length(d);
  return (k - 1) * std::min(rx, ry);
}
inline float SdBox(V2 p, V2 c, V2 half, float radius = 0) {
  const V2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  const V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
inline float SdSegment(V2 p, V2 a, V2 b, float r) {
  const V2 pa = p - a, ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Length(pa - ba * h) - r;
}
inline float SdRing(V2 p, V2 c, float r, float halfWidth) { return std::fabs(Length(p - c) - r) - halfWidth; }
// A polygon given by its corners in order (either winding).
float SdPolygon(V2 p, const std::vector<V2>& corners);
// A star with `points` tips between radii inner and outer, first tip up.
float SdStar(V2 p, V2 c, int points, float inner, float outer, float turnDegrees = 0);

// Gradient noise in about -1..1; periodic variants repeat every `period` lattice cells in x and/or y.
float Noise(float x, float y, uint32_t seed);
float NoisePeriodic(float x, float y, int periodX, int periodY, uint32_t seed);
// Fractal sums of octaves, amplitude halving, frequency doubling.
float Fbm(float x, float y, int octaves, uint32_t seed);
float FbmPeriodic(float x, float y, int periodX, int periodY, int octaves, uint32_t seed);
// Noise along a closed circle (angle in radians), for seamless wobbly outlines.
float RingNoise(float angle, float frequency, int octaves, uint32_t seed);

// A small deterministic generator for placing details (craters, stars).
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Unit(); }

 private:
  uint32_t state_;
};

}  // namespace eng::sdl::art
