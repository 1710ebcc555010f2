#pragma once
#include <algorithm>
#include <array>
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
  // The whole state, to carry the sequence over to a later session.
  std::array<uint64_t, 4> State() const { return {state_[0], state_[1], state_[2], state_[3]}; }
  void SetState(const std::array<uint64_t, 4>& state) { std::copy(state.begin(), state.end(), state_); }

 private:
  uint64_t state_[4] = {};
};

}  // namespace eng
