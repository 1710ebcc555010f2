#pragma once
// Seeds that make the next rock break in a chosen way, found by replaying the draws a rock makes
// (the roll, then the power-stone count), so tests do not depend on the generator's numbers.
#include <cstdint>
#include <stdexcept>

#include "platform/Random.hpp"
#include "rocks/RockRewards.hpp"

namespace rocktest {

// A seed whose first rock is `find` (with `powerStones` stones when that is not 0).
inline uint64_t SeedFor(rocks::RockFind find, int32_t powerStones = 0) {
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    eng::Random random(seed);
    const rocks::RockReward reward = rocks::BreakRock(random, 0);
    if (reward.find == find && (powerStones == 0 || reward.powerStones == powerStones)) return seed;
  }
  throw std::runtime_error("no seed in the first 100000 breaks that rock as wanted");
}

}  // namespace rocktest
