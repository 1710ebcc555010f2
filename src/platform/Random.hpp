#pragma once
#include <cstdint>

namespace eng {

// The one seedable generator of the game. The same seed and the same calls give the same numbers.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // An integer in [a, b): never b. Gives a when b <= a.
  int32_t RangeInt(int32_t a, int32_t b);
  // A float in [a, b], both ends reachable.
  float RangeFloat(float a, float b);
  uint64_t Next();

 private:
  uint64_t state_[4] = {};
};

}  // namespace eng
