#pragma once
// The saved values of the state in the preference store, by the declared list (state/SavedState.hpp).
#include "platform/PrefStore.hpp"
#include "state/SavedState.hpp"

namespace state {

// Reads the values `owner` keeps from the store: a missing key gives the fallback's value (an array's
// entry 0). Folds a value's older integer form in and zeroes it.
void LoadFromStore(eng::PrefStore& prefs, Owner owner, const GameState& fallback, GameState& state);
void SaveToStore(eng::PrefStore& prefs, Owner owner, const GameState& state);
void SaveToStore(eng::PrefStore& prefs, const GameState& state);  // every owner's
// Writes one value of the state at once, named by the member itself: SaveToStore(prefs, s, &s.run.NewPlayer).
void SaveToStore(eng::PrefStore& prefs, const GameState& state, const void* member);

}  // namespace state
