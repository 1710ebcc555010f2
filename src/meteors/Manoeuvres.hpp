#pragma once
#include "core/Vec3.hpp"

// The flight rules of UFOs and pirates, apart from the objects that follow them.
namespace meteors {

// A UFO at `position` circles the centre from 30 units out and drifts outward nearer in:
// by the quarter it is in, the pull toward the centre plus a sideways term, times `speed`.
core::Vec3 UFOVelocity(core::Vec3 position, float speed);

// A pirate's side, from a roll in [0, 100]: right of the ship up to 50, left above.
bool PirateStartsRight(float roll);

}  // namespace meteors
