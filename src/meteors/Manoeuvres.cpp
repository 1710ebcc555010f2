/*
 * Computes a UFO's velocity purely from its position and speed, and picks a pirate's side from a
 * roll, without touching any object.
 */
#include "meteors/Manoeuvres.hpp"

#include <cmath>

#include "core/Angles.hpp"

namespace meteors {

core::Vec3 UFOVelocity(core::Vec3 position, float speed) {
  const core::Vec3 toCentre(-position.x, -position.y, 0);
  const float fromUp = core::AngleBetween(core::Vec3(0, 1, 0), toCentre);
  // AngleBetween is unsigned, so the half with y >= 0 is mirrored to give bearings beyond 180.
  const float bearing = position.y < 0 ? fromUp : 360.0f - fromUp;
  const float theta = std::fabs(90.0f - bearing) * core::kPi / 180.0f;
  const bool lowerLeft = position.x < 0 && position.y < 0;
  const float across = core::Cosf(theta);
  const float along = lowerLeft ? -core::Sinf(theta) : core::Sinf(theta);
  if (core::Vec3(position.x, position.y, 0).Magnitude() >= 30.0f) {
    // At (-30, -30) the pull (0.71, 0.71) plus the sideways (0.71, -0.71) gives about (1.41, 0)
    // times speed.
    const core::Vec3 n = toCentre.Normalized();
    return core::Vec3(n.x + across, n.y + along, 0) * speed;
  }
  return core::Vec3(across, along, 0) * speed;
}

bool PirateStartsRight(float roll) {
  return roll <= 50.0f;
}

}  // namespace meteors
