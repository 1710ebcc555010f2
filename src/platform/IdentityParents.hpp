#pragma once
#include "platform/GameObject.hpp"

namespace eng {

// Engine-internal. Whether every parent of an object leaves world and local values equal (pooled copies
// under a pool object at the origin): then the object's world values are its local ones, to the bit up
// to the sign of a zero. A pass over the scene meets a pool's copies one after another, so the answer
// for the last parent asked is kept; tell it which object Moved since.
class IdentityParents {
 public:
  bool Of(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (parent == nullptr) return true;
    if (parent != known_) {
      known_ = parent;
      identity_ = true;
      for (const GameObject* up = parent; up != nullptr && identity_; up = up->parent()) {
        const Transform& t = up->transform();
        identity_ = t.localPosition == core::Vec3{} && t.localRotation == 0 && t.localScale == core::Vec3{1, 1, 1};
      }
    }
    return identity_;
  }
  // After `moved` changed its transform: the kept answer goes if `moved` is that parent or above it.
  void Moved(const GameObject& moved) {
    for (const GameObject* up = known_; up != nullptr; up = up->parent())
      if (up == &moved) {
        known_ = nullptr;
        return;
      }
  }

 private:
  const GameObject* known_ = nullptr;
  bool identity_ = false;
};

}  // namespace eng
