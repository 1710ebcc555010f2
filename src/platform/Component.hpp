#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace eng {

class GameObject;
class Scene;
class Collider;

// A part of an object: a sprite, a body, a collider, a UI widget, a behaviour...
// Components are copied with their object when a template is copied (Clone), by their copy
// constructor; every Ref/ObjectHandle member is remapped into the copy automatically.
class Component {
 public:
  Component() = default;
  Component(const Component&) {}  // a copy belongs to no object yet
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Scene& scene() const { return *scene_; }  // inline: behaviours ask for it all the time

  virtual std::unique_ptr<Component> Clone() const = 0;
  // The class name, as used by "Type.Method" actions ("GMMove", "SmokeMove").
  virtual std::string_view TypeName() const = 0;

 private:
  friend class GameObject;
  friend class Scene;
  friend GameObject* OwnerOf(const Component& component);
  GameObject* owner_ = nullptr;
  Scene* scene_ = nullptr;  // the owner's, set with it
  uint8_t kind_ = 0;  // which of the scene's per-kind indexes lists it; set when attached
  uint32_t indexedAt_[2] = {};  // where its entries in those indexes were last (a behaviour has two)
};

// Implements Clone and TypeName for a component class that declares
//   static constexpr std::string_view kTypeName = "Name";
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::string_view TypeName() const override { return Derived::kTypeName; }
};

// Game code. The engine calls the hooks of behaviours whose object is active in the hierarchy:
//  - OnCreate: once, when the object is created or copied from a template while active, or else at
//    its first activation. Runs at once (inside Instantiate / Scene::Awake / SetActive(true)); an
//    activation before the scene's first Awake leaves it to that Awake.
//  - OnStart: once, before the first fixed step, frame or trigger callback in which the behaviour is
//    active.
//  - OnFrame: every frame, after the frame's fixed steps; step time = frame time × time scale.
//  - OnFixedStep: every fixed step of 0.02 s (none while the time scale is 0).
//  - OnTriggerEnter / Stay / Exit: after each fixed step's physics, with the other collider.
//    Enter comes on the first overlapping step, Stay on every overlapping step including the first
//    (after Enter), Exit when the overlap ends or the other side is deactivated or destroyed.
// Order: objects in creation order, then components in the order they were added.
class Behaviour : public Component {
 public:
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // Runs a public action or animation event by its method name ("MainStart"). Returns false when
  // the class has no such action. Classes list their actions with eng::Dispatch (Actions.hpp).
  virtual bool Invoke(std::string_view /*method*/) { return false; }

  // The per-step hooks a class overrides: the scene calls only these, not every behaviour's empty one.
  enum Hooks : uint8_t { kFixedStepHook = 1, kFrameHook = 2, kTriggerHooks = 4 };
  virtual uint8_t OverriddenHooks() const { return kFixedStepHook | kFrameHook | kTriggerHooks; }

 private:
  friend class Scene;
  bool created_ = false;
  bool started_ = false;
  uint8_t hooks_ = 0;  // OverriddenHooks, read once when attached
};

// A behaviour class: ComponentOf, and which hooks it overrides, told from its own declarations (a
// class that derives from such a class again must be a BehaviourOf itself).
template <class Derived>
class BehaviourOf : public ComponentOf<Derived, Behaviour> {
 public:
  uint8_t OverriddenHooks() const override {
    using Inherited = void (Behaviour::*)();
    using InheritedTrigger = void (Behaviour::*)(Collider&);
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::OnFixedStep), Inherited>) hooks |= Behaviour::kFixedStepHook;
    if constexpr (!std::is_same_v<decltype(&Derived::OnFrame), Inherited>) hooks |= Behaviour::kFrameHook;
    if constexpr (!std::is_same_v<decltype(&Derived::OnTriggerEnter), InheritedTrigger> ||
                  !std::is_same_v<decltype(&Derived::OnTriggerStay), InheritedTrigger> ||
                  !std::is_same_v<decltype(&Derived::OnTriggerExit), InheritedTrigger>)
      hooks |= Behaviour::kTriggerHooks;
    return hooks;
  }
};

}  // namespace eng
