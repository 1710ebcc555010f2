#pragma once
#include <cstdint>
#include <string_view>

#include "core/Vec3.hpp"
#include "platform/Component.hpp"

namespace eng {

// A body moves its object by its velocity (world units per second) and angular velocity (degrees per
// second) once per fixed step, after the fixed-step hooks. No gravity, no drag: a velocity stays until
// code changes it.
class Body : public ComponentOf<Body> {
 public:
  static constexpr std::string_view kTypeName = "Body";
  core::Vec3 velocity;
  float angularVelocity = 0;
};

// Collision layers. A pair of colliders is tested only when each one's layer is in the other's mask
// row of the scene's layer matrix (Scene::SetLayersInteract).
enum class Layer : uint8_t { Default = 0, Ship, Mob, Star, Projectile, Area, Count };

// A trigger area that follows its object's world transform: a circle, or an oriented box rotated with
// the object. Sizes are in the object's local units, scaled by its lossy scale (circle radius by the
// larger of |scale.x| and |scale.y|).
class Collider : public ComponentOf<Collider> {
 public:
  static constexpr std::string_view kTypeName = "Collider";
  enum class Shape : uint8_t { Circle, Box };
  Shape shape = Shape::Circle;
  float radius = 0.5f;               // circle
  core::Vec2 halfExtents{0.5f, 0.5f};  // box
  core::Vec3 offset;                 // local centre offset
  Layer layer = Layer::Default;
};

}  // namespace eng
