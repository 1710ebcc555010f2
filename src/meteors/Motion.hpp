#pragma once
#include "core/Vec3.hpp"
#include "platform/GameObject.hpp"

// Reading and setting the motion of an object's body; an object without a body stands still.
namespace meteors {

core::Vec3 VelocityOf(const eng::GameObject& object);
void SetVelocity(eng::GameObject& object, core::Vec3 velocity);
void SetSpin(eng::GameObject& object, float degreesPerSecond);
// Unit vector in the screen plane from `position` toward the centre, where the ship sits.
core::Vec3 TowardCentre(core::Vec3 position);

}  // namespace meteors
