#pragma once
#include "platform/GameObject.hpp"

namespace eng {

// Engine-internal. Whether every parent of an object leaves world and local values equal (pooled copies
// under a pool object at the origin): then the object's world values are its local ones, to the bit up
// to the sign of a zero. A pass over the scene meets a pool's copies one after another, so the answer
// for the last parent asked is kept; Forget it when a parent may have changed since.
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
  void Forget() { known_ = nullptr; }

 private:
  const GameObject* known_ = nullptr;
  bool identity_ = false;
};

}  // namespace eng
