#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Vec3.hpp"
#include "platform/GameObject.hpp"
#include "platform/Physics.hpp"
#include "platform/Services.hpp"

namespace eng {

class TriggerWorld;

// The scene: owns the objects, runs the hooks, the physics and the frame.
//
// Frame(realSeconds), in this order:
//   0. a back key press goes to the topmost shown overlay of the interface's own (UiBackHandler), if any,
//      and no further;
//   1. pending OnStart of behaviours active now;
//   2. the fixed steps that are due: the accumulator grows by realSeconds × time scale, and each step of
//      kFixedStep runs while it holds one, at most kMaxFixedStepsPerFrame per frame (the rest of a long
//      stall is dropped; a hook that sets the time scale to 0 stops the remaining steps). One fixed
//      step = pending OnStart, OnFixedStep of every active behaviour, the bodies' motion, the trigger
//      pass, OnStart of behaviours activated during the step, then the trigger callbacks of that step
//      in a stable order;
//   3. OnFrame of every active behaviour, step time = realSeconds × time scale (0 at time scale 0);
//   4. animators advance by the same time and fire their end events;
//   5. game-services completions that are due (Services::gameServices->Pump);
//   6. destroys requested during the frame take effect (handles read as empty from here on); trigger
//      pairs with a destroyed object first deliver their exit to the other side;
//   7. the preference store is flushed when anything changed (a failing disk is reported once on
//      stderr and retried every frame, so nothing is lost while the game runs; SavingProblem says why
//      for the window's notice, until a write succeeds again);
//   8. the frame's input events are cleared.
// Drawing is the backend's, after Frame.
class Scene {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  explicit Scene(Services& services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Services& services() const { return *services_; }

  // The scene's one object of type T, value-initialised at its first use and kept until the scene
  // ends: plain data that the scene's behaviours share (the game's state) without finding each other.
  template <class T>
  T& Shared() const {
    // Asked many times a step: one index per T, given when the program starts, finds it at once.
    const size_t kind = kSharedKind<T>;
    if (kind < shared_.size() && shared_[kind] != nullptr) return *static_cast<T*>(shared_[kind].get());
    return MakeShared<T>(kind);
  }

  // A new object in play, active, at its parent's origin (the world origin for a root). Its behaviours
  // run OnCreate at the next Awake (AddComponent never runs hooks by itself). Under a template parent
  // the object is part of that template.
  GameObject& CreateObject(std::string name, std::string tag = "", GameObject* parent = nullptr);
  // A template root (or, with a template parent, a template child): never in play.
  GameObject& CreateTemplate(std::string name, std::string tag = "", GameObject* parent = nullptr);
  // Runs OnCreate of every behaviour of the active objects built so far that has not run it, in
  // creation order. Call when the scene has been built (again after building more, in tests); copies
  // run OnCreate inside Instantiate, and inactive objects at their first activation.
  void Awake();
  // Copies an object (template or not) with its whole hierarchy and components, places the copy's root
  // at a world position and rotation (under `parent` if given) and runs the copy's OnCreate at once
  // (for its active objects). References inside the original point inside the copy. The copy keeps
  // each object's active flag; it is not a template (unless placed under a template parent).
  GameObject& Instantiate(const GameObject& original, core::Vec3 position, float rotationDegrees,
                          GameObject* parent = nullptr);
  // Removes the object and its children at the end of the frame. Until then it stays as it is
  // (deactivate it too if it must stop at once).
  void Destroy(GameObject& object);

  // First active object with the tag, in creation order; null when none.
  GameObject* FindWithTag(std::string_view tag) const;
  // Every active object with the tag, in creation order. Costs O(result).
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // The same into `out`, replacing its contents (no allocation once `out` has grown).
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // The first active object carrying a behaviour of type T, and that behaviour.
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* object : ObjectsInCreationOrder())
      if (!object->isTemplate() && object->activeInHierarchy())
        if (auto* t = object->GetComponent<T>()) return t;
    return nullptr;
  }
  // First object (active or not, not a template) with this name; for the scene builder and tools.
  GameObject* FindByName(std::string_view name) const;

  // Step time of the current call: kFixedStep in a fixed step, the frame's scaled time in a frame,
  // 0 while the time scale is 0.
  float DeltaTime() const { return deltaTime_; }
  float TimeScale() const { return timeScale_; }
  // Negative or not-a-number scales count as 0.
  void SetTimeScale(float scale);
  // Game time that has run (sum of fixed steps) and number of fixed steps so far.
  double GameTime() const { return fixedSteps_ * static_cast<double>(kFixedStep); }
  uint64_t FixedStepCount() const { return fixedSteps_; }
  uint64_t FrameCount() const { return frames_; }
  // Real time carried over to the next frame's fixed steps (less than kFixedStep), to save it and take
  // it up again in a later session.
  double StepLeftover() const;
  void SetStepLeftover(double seconds);

  // While the preference store cannot be written: the errno of the last refusal (ENOSPC, EROFS ...);
  // 0 while saving works.
  int SavingProblem() const;

  // A negative or not-a-number realSeconds counts as 0. Not reentrant: a hook calling Frame or
  // FixedStep gets std::logic_error.
  void Frame(double realSeconds);
  // One fixed step by itself, as inside Frame (pending starts, hooks, motion, triggers); the time scale
  // is not consulted. For tests.
  void FixedStep();

  // Which layers' colliders are paired by the trigger pass (symmetric). Initially no layer pairs with
  // any other, nor with itself.
  void SetLayersInteract(Layer a, Layer b, bool interact);

  // Every object in creation order (templates included), for tools and summaries. The scene's own
  // list: creating objects and the end-of-frame destroys change it.
  const std::vector<GameObject*>& ObjectsInCreationOrder() const;
  size_t ObjectCount() const;

  // Handle resolution (ObjectHandle).
  GameObject* Resolve(uint32_t slot, uint32_t generation) const;

 private:
  friend class GameObject;
  friend class ObjectHandle;
  struct Impl;
  static size_t NextSharedKind();
  template <class T>
  static inline const size_t kSharedKind = NextSharedKind();
  template <class T>
  T& MakeShared(size_t kind) const {
    if (shared_.size() <= kind) shared_.resize(kind + 1);
    auto made = std::make_shared<T>();
    T& object = *made;
    shared_[kind] = std::move(made);
    return object;
  }
  // Before impl_: destroyed after the objects, whose behaviours may point into it.
  mutable std::vector<std::shared_ptr<void>> shared_;  // by NextSharedKind's index of each type
  std::unique_ptr<Impl> impl_;
  Services* services_;
  float deltaTime_ = 0;
  float timeScale_ = 1;
  uint64_t fixedSteps_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace eng
