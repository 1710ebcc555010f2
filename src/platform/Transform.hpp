#pragma once
#include "core/Vec3.hpp"

namespace eng {

class GameObject;

// Position, rotation about the screen normal (degrees, anticlockwise) and scale, local to the parent.
// World values compose the parent chain: world = parent.world ∘ (translate · rotate · scale).
class Transform {
 public:
  core::Vec3 localPosition;
  float localRotation = 0;  // degrees about the screen normal
  core::Vec3 localScale{1, 1, 1};

  core::Vec3 Position() const;  // world
  void SetPosition(core::Vec3 world);
  float Rotation() const;  // world degrees
  void SetRotation(float worldDegrees);
  core::Vec3 LossyScale() const;  // product of the chain's scales
  // Maps a point from this transform's local space to the world, and back.
  core::Vec3 TransformPoint(core::Vec3 local) const;
  core::Vec3 InverseTransformPoint(core::Vec3 world) const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace eng
