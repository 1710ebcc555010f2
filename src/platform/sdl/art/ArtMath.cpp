/*
 * Computes signed distances to polygons and stars, and seeded gradient noise. SdStar builds a
 * corner list for SdPolygon; the noise functions go through Lattice, which hashes cell corners to
 * gradients and blends them. Fbm and FbmPeriodic sum octaves of that, and RingNoise samples Fbm
 * along a circle. Results depend on the arguments alone, so equal seeds repeat the same picture.
 */
#include "platform/sdl/art/ArtMath.hpp"

#include <array>

namespace eng::sdl::art {

float SdPolygon(V2 p, const std::vector<V2>& v) {
  // Works on squared distances and takes one root at the end. The list must hold at least one
  // corner.
  float d = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const V2 e = v[j] - v[i], w = p - v[i];
    const V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Counts edge crossings; the half-open y comparisons keep a corner shared by two edges from
    // being counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float SdStar(V2 p, V2 c, int points, float inner, float outer, float turnDegrees) {
  std::vector<V2> corners;
  corners.reserve(static_cast<size_t>(points) * 2);
  for (int i = 0; i < points * 2; ++i) {
    const float angle = (90 + turnDegrees) * kPi / 180.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = (i % 2 == 0) ? outer : inner;
    corners.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  return SdPolygon(p, corners);
}

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Unit gradients in 256 directions, picked by hash: no trigonometry per lattice corner.
const std::array<V2, 256>& Gradients() {
  static const std::array<V2, 256> table = [] {
    std::array<V2, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const double a = static_cast<double>(i) / 256.0 * 6.283185307179586;
      t[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    return t;
  }();
  return table;
}

// The top eight hash bits give an index of 0..255, matching the table's size.
V2 Gradient(int x, int y, uint32_t seed) { return Gradients()[Hash(x, y, seed) >> 24]; }

float Quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

int Wrap(int v, int period) {
  if (period <= 0) return v;
  // The % operator keeps the sign of v: -1 with period 4 gives -1, moved up to 3.
  const int m = v % period;
  return m < 0 ? m + period : m;
}

float Lattice(float x, float y, int periodX, int periodY, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto corner = [&](int dx, int dy) {
    const V2 g = Gradient(Wrap(x0 + dx, periodX), Wrap(y0 + dy, periodY), seed);
    return g.x * (fx - static_cast<float>(dx)) + g.y * (fy - static_cast<float>(dy));
  };
  const float u = Quintic(fx), v = Quintic(fy);
  const float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * u;
  const float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * u;
  // Brings the raw peak of roughly 0.71 up to about 1.
  return (a + (b - a) * v) * 1.41f;
}

}  // namespace

float Noise(float x, float y, uint32_t seed) { return Lattice(x, y, 0, 0, seed); }
float NoisePeriodic(float x, float y, int periodX, int periodY, uint32_t seed) {
  return Lattice(x, y, periodX, periodY, seed);
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, freq = 1;
  for (int i = 0; i < octaves; ++i) {
    // A new seed per octave keeps the layers from repeating one pattern. Four octaves have
    // amplitudes adding up to 0.9375.
    sum += amp * Noise(x * freq, y * freq, seed + static_cast<uint32_t>(i) * 101u);
    amp *= 0.5f;
    freq *= 2;
  }
  return sum;
}

float FbmPeriodic(float x, float y, int periodX, int periodY, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f;
  int freq = 1;
  for (int i = 0; i < octaves; ++i) {
    const float f = static_cast<float>(freq);
    // The period grows with the frequency, so the octaves share one repeat distance in x and y.
    sum += amp * NoisePeriodic(x * f, y * f, periodX * freq, periodY * freq, seed + static_cast<uint32_t>(i) * 101u);
    amp *= 0.5f;
    freq *= 2;
  }
  return sum;
}

float RingNoise(float angle, float frequency, int octaves, uint32_t seed) {
  // Angles 0 and 2 pi land on the same point of the noise plane, so the outline closes. frequency
  // is the circle's radius: larger means more wobbles.
  return Fbm(std::cos(angle) * frequency + 17.0f, std::sin(angle) * frequency + 31.0f, octaves, seed);
}

}  // namespace eng::sdl::art
