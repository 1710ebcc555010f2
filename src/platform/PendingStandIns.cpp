// Weak stand-ins for two definitions that belong to other parts of the platform layer (the random
// generator and the preference store), so that the engine, its tests and benchmarks link before those
// land. The real definitions are strong and replace these at link time; delete this file once both exist.
#include "platform/PrefStore.hpp"
#include "platform/Random.hpp"

namespace eng {

[[gnu::weak]] void Random::Seed(uint64_t seed) {
  state_[0] = seed;
  state_[1] = state_[2] = state_[3] = 0;
}

[[gnu::weak]] void PrefStore::Flush() { dirty_ = false; }

}  // namespace eng
