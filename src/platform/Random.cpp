#include "platform/Random.hpp"

#include <algorithm>

// xoshiro256** seeded through splitmix64, so that any seed (0 included) gives a well-mixed state.
namespace eng {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr uint64_t RotateLeft(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

// Multiply-and-shift with rejection of the few low products that would favour some results.
int32_t Random::RangeInt(int32_t a, int32_t b) {
  if (b <= a) return a;
  const auto span = static_cast<uint32_t>(int64_t{b} - a);
  const uint32_t rejectBelow = static_cast<uint32_t>(-span) % span;
  uint64_t product = 0;
  do {
    product = (Next() >> 32) * span;
  } while (static_cast<uint32_t>(product) < rejectBelow);
  return static_cast<int32_t>(int64_t{a} + static_cast<int64_t>(product >> 32));
}

// 24 random bits spread over [0, 1] with both ends included, so a and b themselves can come up.
float Random::RangeFloat(float a, float b) {
  constexpr uint32_t kTop = (1u << 24) - 1;
  const auto u = static_cast<uint32_t>(Next() >> 40);
  if (u == kTop) return b;
  const float t = static_cast<float>(u) / static_cast<float>(kTop);
  const float x = a + (b - a) * t;
  return std::clamp(x, std::min(a, b), std::max(a, b));
}

}  // namespace eng
