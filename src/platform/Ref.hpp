#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/ObjectSlots.hpp"

namespace eng {

class GameObject;
class Scene;
class Component;

// Weak handle to a scene object. It reads as empty once the object has been destroyed (at the end of
// the frame in which Destroy was called), never as a dangling pointer.
//
// Copying a handle while a template is being copied (Scene::Instantiate) remaps it: a handle that
// pointed at an object inside the template points at the matching object inside the copy. That is how
// a component's references into its own hierarchy follow the copy without any per-class code.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(GameObject* object);  // NOLINT: implicit, handles stand in for pointers
  ObjectHandle(const ObjectHandle& other);
  ObjectHandle& operator=(const ObjectHandle& other);

  GameObject* Get() const { return slots_ == nullptr ? nullptr : slots_->Resolve(slot_, generation_); }
  bool Empty() const { return slots_ == nullptr; }
  void Reset() { *this = ObjectHandle(); }
  bool operator==(const ObjectHandle& o) const {
    return slots_ == o.slots_ && slot_ == o.slot_ && generation_ == o.generation_;
  }

 private:
  friend class Scene;
  void RemapIfCloning();
  const ObjectSlots* slots_ = nullptr;  // the scene's
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Helpers that let Ref<T> work with incomplete types.
Component* ComponentAtIndex(GameObject* object, uint32_t index);
// The component at `index` on the handle's object, or null when the object is gone: one call, as
// references are resolved all the time.
Component* ResolveComponent(const ObjectHandle& handle, uint32_t index);
GameObject* OwnerOf(const Component& component);
uint32_t IndexOfComponent(const Component& component);

// Reference to an object (T = GameObject) or to one component of an object (T derived from Component).
// Resolves through the object's handle, so it is null once the object is gone. A component reference
// remembers the component's index on its object; copies of a template have their components in the
// same order, so the reference follows the copy too.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target);         // NOLINT: implicit, refs stand in for pointers
  // A copy finds its component again: copied with a template, it points into the copy.
  Ref(const Ref& other) : handle_(other.handle_), index_(other.index_) {}
  Ref& operator=(const Ref& other) {
    handle_ = other.handle_;
    index_ = other.index_;
    component_ = nullptr;
    return *this;
  }

  // Inline everywhere: references are read all the time, and the found component makes it a few loads.
  [[gnu::always_inline]] T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_ && index_ == o.index_; }
  // True when the reference was never set or was reset (not: the target was destroyed).
  bool Unset() const { return handle_.Empty(); }
  void Reset() {
    handle_.Reset();
    index_ = 0;
    component_ = nullptr;
  }
  const ObjectHandle& Handle() const { return handle_; }

 private:
  ObjectHandle handle_;
  uint32_t index_ = 0;  // component index on the object; unused for GameObject
  // The component, once found: it stays where it is while its object lives (components are never
  // removed), and the handle tells whether the object still lives.
  mutable Component* component_ = nullptr;
};

template <class T>
Ref<T>::Ref(T* target) {
  if (target == nullptr) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    handle_ = ObjectHandle(target);
  } else {
    handle_ = ObjectHandle(OwnerOf(*target));
    index_ = IndexOfComponent(*target);
    component_ = target;
  }
}

template <class T>
[[gnu::always_inline]] inline T* Ref<T>::Get() const {
  if constexpr (std::is_same_v<T, GameObject>) {
    return handle_.Get();
  } else {
    if (handle_.Get() == nullptr) return nullptr;
    if (component_ == nullptr) component_ = ResolveComponent(handle_, index_);
    return static_cast<T*>(component_);
  }
}

}  // namespace eng
