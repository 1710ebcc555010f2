/*
 * Wraps access to a body's motion so callers need no null checks: reads give zero and writes do
 * nothing.
 */
#include "meteors/Motion.hpp"

#include "platform/Physics.hpp"

namespace meteors {

core::Vec3 VelocityOf(const eng::Body* body) {
  return body != nullptr ? body->velocity : core::Vec3{};
}

void SetVelocity(eng::Body* body, core::Vec3 velocity) {
  if (body != nullptr) body->velocity = velocity;
}

void SetSpin(eng::Body* body, float degreesPerSecond) {
  if (body != nullptr) body->angularVelocity = degreesPerSecond;
}

core::Vec3 TowardCentre(core::Vec3 position) {
  // At the centre itself Normalized returns the zero vector, so no direction results.
  return core::Vec3(-position.x, -position.y, 0).Normalized();
}

}  // namespace meteors
