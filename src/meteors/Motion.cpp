#include "meteors/Motion.hpp"

#include "platform/Physics.hpp"

namespace meteors {

core::Vec3 VelocityOf(const eng::GameObject& object) {
  const auto* body = object.GetComponent<eng::Body>();
  return body != nullptr ? body->velocity : core::Vec3{};
}

void SetVelocity(eng::GameObject& object, core::Vec3 velocity) {
  if (auto* body = object.GetComponent<eng::Body>()) body->velocity = velocity;
}

void SetSpin(eng::GameObject& object, float degreesPerSecond) {
  if (auto* body = object.GetComponent<eng::Body>()) body->angularVelocity = degreesPerSecond;
}

core::Vec3 TowardCentre(core::Vec3 position) {
  return core::Vec3(-position.x, -position.y, 0).Normalized();
}

}  // namespace meteors
