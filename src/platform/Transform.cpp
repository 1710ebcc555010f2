/*
 * Derives world values from local ones by walking up the parents on every call, so moving a parent
 * shows in its children's next read. The setters go the other way and store a local value relative
 * to the parent's pose at that moment.
 */
#include "platform/Transform.hpp"

#include "platform/GameObject.hpp"
#include "platform/TransformMath.hpp"

namespace eng {

namespace {

// Null for a root or an ownerless transform; callers then take local values as world values.
const Transform* ParentOf(const GameObject* owner) {
  const GameObject* parent = owner == nullptr ? nullptr : owner->parent();
  return parent == nullptr ? nullptr : &parent->transform();
}

// Dividing by a zero scale has no answer; the point collapses onto the axis instead of becoming inf.
float DivideByScale(float value, float scale) { return scale == 0 ? 0 : value / scale; }

}  // namespace

core::Vec3 Transform::Position() const {
  const Transform* parent = ParentOf(owner_);
  return parent == nullptr ? localPosition : parent->TransformPoint(localPosition);
}

void Transform::SetPosition(core::Vec3 world) {
  const Transform* parent = ParentOf(owner_);
  localPosition = parent == nullptr ? world : parent->InverseTransformPoint(world);
}

float Transform::Rotation() const {
  const Transform* parent = ParentOf(owner_);
  return parent == nullptr ? localRotation : parent->Rotation() + localRotation;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = ParentOf(owner_);
  // With the parent at 30 degrees, a world angle of 90 is stored as 60; nothing wraps at a full
  // turn.
  localRotation = parent == nullptr ? worldDegrees : worldDegrees - parent->Rotation();
}

core::Vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(owner_);
  if (parent == nullptr) return localScale;
  const core::Vec3 up = parent->LossyScale();
  return {up.x * localScale.x, up.y * localScale.y, up.z * localScale.z};
}

core::Vec3 Transform::TransformPoint(core::Vec3 local) const {
  core::Vec3 p = local;
  for (const Transform* t = this; t != nullptr; t = ParentOf(t->owner_)) p = LocalToParent(*t, p);
  return p;
}

// Undoes the chain from the root down, and at each level the translation, then the rotation, then
// the scale. At position 10 with scale 2 and no rotation, 14 becomes 4, then 2.
core::Vec3 Transform::InverseTransformPoint(core::Vec3 world) const {
  const Transform* parent = ParentOf(owner_);
  core::Vec3 p = parent == nullptr ? world : parent->InverseTransformPoint(world);
  p = RotateZ(p - localPosition, -localRotation);
  if (localScale == kUnitScale) return p;
  return {DivideByScale(p.x, localScale.x), DivideByScale(p.y, localScale.y), DivideByScale(p.z, localScale.z)};
}

}  // namespace eng
