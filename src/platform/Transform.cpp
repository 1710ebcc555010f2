#include "platform/Transform.hpp"

#include <cmath>

#include "platform/GameObject.hpp"

namespace eng {

namespace {

const Transform* ParentOf(const GameObject* owner) {
  const GameObject* parent = owner == nullptr ? nullptr : owner->parent();
  return parent == nullptr ? nullptr : &parent->transform();
}

// Rotation about the screen normal; computed in double and rounded once. No rotation is exact.
core::Vec3 RotateZ(core::Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double x = v.x;
  const double y = v.y;
  return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c), v.z};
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
  localRotation = parent == nullptr ? worldDegrees : worldDegrees - parent->Rotation();
}

core::Vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(owner_);
  if (parent == nullptr) return localScale;
  const core::Vec3 up = parent->LossyScale();
  return {up.x * localScale.x, up.y * localScale.y, up.z * localScale.z};
}

core::Vec3 Transform::TransformPoint(core::Vec3 local) const {
  core::Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  p = RotateZ(p, localRotation) + localPosition;
  const Transform* parent = ParentOf(owner_);
  return parent == nullptr ? p : parent->TransformPoint(p);
}

core::Vec3 Transform::InverseTransformPoint(core::Vec3 world) const {
  const Transform* parent = ParentOf(owner_);
  core::Vec3 p = parent == nullptr ? world : parent->InverseTransformPoint(world);
  p = RotateZ(p - localPosition, -localRotation);
  return {DivideByScale(p.x, localScale.x), DivideByScale(p.y, localScale.y), DivideByScale(p.z, localScale.z)};
}

}  // namespace eng
