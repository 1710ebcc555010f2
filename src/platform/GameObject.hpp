#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"

namespace eng {

class Scene;
template <class T>
class OrderedIndex;

namespace detail {
// dynamic_cast<T*> of a component, remembered per concrete class: this ABI's dynamic_cast compares
// type names, and GetComponent runs in hooks and trigger callbacks all the time.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else {
    // The few concrete classes met so far, each with the answer; the oldest makes room when full.
    struct Memo {
      const std::type_info* type = nullptr;
      bool isT = false;
    };
    constexpr int kMemos = 16;
    thread_local Memo memos[kMemos];
    thread_local int oldest = 0;
    const std::type_info* type = &typeid(*component);
    for (const Memo& memo : memos)
      if (memo.type == type) return memo.isT ? static_cast<T*>(component) : nullptr;
    const bool isT = dynamic_cast<T*>(component) != nullptr;
    memos[oldest] = {type, isT};
    oldest = (oldest + 1) % kMemos;
    return isT ? static_cast<T*>(component) : nullptr;
  }
}
}  // namespace detail

// An object of the scene. Owned by its Scene; create with Scene::CreateObject / Instantiate.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  Scene& scene() const { return *scene_; }
  // Creation order: unique, growing; the stable order of hooks and finds.
  uint64_t serial() const { return serial_; }
  // Part of a template: never in play, never found, no hooks.
  bool isTemplate() const { return template_; }
  // Destroy was called; the object goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return inPlay_; }
  // Activating an object that never ran OnCreate runs it now (for it and its active children).
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; world position, rotation and scale stay when keepWorld is true. Throws
  // std::logic_error for a cycle, another scene's object, or a move into or out of a template.
  void SetParent(GameObject* parent, bool keepWorld = true);
  // Moves this object after its siblings: drawn over them, and over them in taking clicks.
  void SetAsLastSibling();
  // First direct child with this name, or null.
  GameObject* FindChild(std::string_view name) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // First component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  // First component of type T on this object or any descendant, depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  Component* ComponentAt(uint32_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }
  uint32_t IndexOf(const Component& component) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Runs "Type.Method" on the first behaviour of that type on this object ("Method" alone: on the first
  // behaviour that has it). Returns false when nothing ran.
  bool Invoke(std::string_view action);

 private:
  friend class Scene;
  friend class TriggerWorld;
  GameObject(Scene& scene, std::string name, std::string tag, uint64_t serial, bool isTemplate);
  void Attach(std::unique_ptr<Component> component);

  Scene* scene_;
  std::string name_;
  std::string tag_;
  uint64_t serial_;
  bool template_;
  bool active_ = true;
  bool destroyPending_ = false;
  bool inPlay_ = false;     // active in the hierarchy and not part of a template
  uint32_t playEpoch_ = 0;  // entries into play: a trigger pair does not outlive a deactivation
  uint32_t slot_ = 0;       // handle slot in the scene
  OrderedIndex<GameObject>* tagIndex_ = nullptr;  // the scene's index of its tag, once looked up
  uint32_t tagIndexedAt_ = 0;                     // where it was last in that index
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
