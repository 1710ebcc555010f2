#pragma once
#include "core/Vec3.hpp"

namespace eng {
class Body;
}

// Reading and setting the motion of a body; without a body (null) an object stands still.
namespace meteors {

core::Vec3 VelocityOf(const eng::Body* body);
void SetVelocity(eng::Body* body, core::Vec3 velocity);
void SetSpin(eng::Body* body, float degreesPerSecond);
// Unit vector in the screen plane from `position` toward the centre, where the ship sits.
core::Vec3 TowardCentre(core::Vec3 position);

}  // namespace meteors
