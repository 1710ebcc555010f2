#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/OrderedIndex.hpp"
#include "platform/Physics.hpp"
#include "platform/Scene.hpp"
#include "platform/TriggerWorld.hpp"

namespace eng {

// Engine-internal: what a Scene keeps. Split over Scene.cpp (objects, play membership, finds),
// SceneInstantiate.cpp, SceneFrame.cpp (hooks and the frame) and SceneDestroy.cpp.

// Which per-kind index a component belongs to (Component::kind_).
enum class ComponentKind : uint8_t { Other, Behaviour, Body, Collider, Animator };

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Scene::Impl {
  using Slot = ObjectSlots::Slot;
  // A weak reference kept by the engine itself (pending starts).
  struct SlotRef {
    uint32_t slot;
    uint32_t generation;
  };

  explicit Impl(Scene& owner) : scene(owner) {}

  Scene& scene;
  ObjectSlots objectSlots;
  std::vector<Slot>& slots = objectSlots.slots;
  std::vector<uint32_t> freeSlots;
  std::vector<GameObject*> objects;  // creation order, templates included
  uint64_t nextSerial = 1;
  bool awoken = false;   // Awake has run once: activations run OnCreate from now on
  bool running = false;  // inside Frame or FixedStep
  int prefsFailing = 0;  // errno of the store's last failed write, 0 while it writes
  double accumulator = 0;

  std::unordered_map<std::string, OrderedIndex<GameObject>, StringHash, std::equal_to<>> tags;
  // The behaviours in play that override each per-step hook.
  OrderedIndex<Behaviour> fixedStepHooks;
  OrderedIndex<Behaviour> frameHooks;
  OrderedIndex<Body> bodies;
  OrderedIndex<Collider> colliders;
  OrderedIndex<Animator> animators;
  TriggerWorld triggers;

  std::vector<SlotRef> pendingStart;
  std::vector<GameObject*> pendingDestroy;

  // Reused buffers of the per-step passes.
  std::vector<Behaviour*> hookSnapshot;
  std::vector<Animator*> animatorSnapshot;
  std::vector<GameObject*> startBatch;
  std::vector<std::unique_ptr<GameObject>> dying;

  // Objects and handles (Scene.cpp).
  GameObject& NewObject(std::string name, std::string tag, bool isTemplate);
  GameObject* Resolve(uint32_t slot, uint32_t generation) const { return objectSlots.Resolve(slot, generation); }
  SlotRef RefOf(const GameObject& object) const { return {object.slot_, slots[object.slot_].generation}; }
  void Classify(Component& component) const;
  static bool IsBehaviour(const Component& component) {
    return component.kind_ == static_cast<uint8_t>(ComponentKind::Behaviour);
  }

  // Play membership (Scene.cpp). RefreshInPlay recomputes an object's in-play flag from its own flag and
  // its parent's; on a change it updates the indexes and recurses into the children, and lists in
  // `entered` the objects that came into play with behaviours that have not started.
  void RefreshInPlay(GameObject& object, std::vector<GameObject*>* entered);
  // The same for this object alone, to a given state (leaving play on destruction).
  void SetInPlay(GameObject& object, bool inPlay, std::vector<GameObject*>* entered);
  void AfterEnteringPlay(const std::vector<GameObject*>& entered);
  void IndexComponent(GameObject& object, uint32_t index, bool add);
  void IndexTag(GameObject& object, bool add);
  // OnCreate of the object's behaviours that have not run it, while the object stays in play; then the
  // object waits for its OnStart.
  void RunCreate(GameObject& object);
  void QueueStart(GameObject& object);

  // The frame (SceneFrame.cpp).
  void RunFixedStep();
  void RunPendingStarts();
  void RunHooks(const OrderedIndex<Behaviour>& overriding, void (Behaviour::*hook)());
  void MoveBodies(float dt);
  void DeliverTriggerEvents();
  void AdvanceAnimators(float dt);
  void FlushPrefs();

  // End-of-frame destruction (SceneDestroy.cpp).
  void MarkDestroy(GameObject& object);
  void ProcessDestroys();
};

inline bool LiveInPlay(const GameObject& object) { return object.activeInHierarchy() && !object.destroyPending(); }

}  // namespace eng
