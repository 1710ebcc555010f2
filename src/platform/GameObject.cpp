/*
 * Implements the changes an object can go through: tag, activation, place in the hierarchy, and
 * components. Each change updates the object's own fields and then the scene's bookkeeping in
 * Scene::Impl, so that both agree. Only objects in play have their tag and components indexed
 * here, which is why inPlay_ guards those calls.
 */
#include "platform/GameObject.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/Actions.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneImpl.hpp"

namespace eng {


GameObject::GameObject(Scene& scene, std::string name, std::string tag, uint64_t serial, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), tag_(std::move(tag)), serial_(serial), template_(isTemplate) {
  transform_.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  Scene::Impl& impl = *scene_->impl_;
  // The old entry is removed while tag_ still holds the old tag. The cached tagIndex_ belongs to
  // that tag too, so it is cleared before the object is indexed under the new one.
  if (inPlay_) impl.IndexTag(*this, false);
  tag_ = std::move(tag);
  tagIndex_ = nullptr;
  if (inPlay_) impl.IndexTag(*this, true);
}

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Scene::Impl& impl = *scene_->impl_;
  std::vector<GameObject*> entered;
  impl.RefreshInPlay(*this, &entered);
  impl.AfterEnteringPlay(entered);
}

void GameObject::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // All checks come before the first change, so a throw leaves the hierarchy untouched.
  if (parent != nullptr) {
    if (parent->scene_ != scene_) throw std::logic_error("SetParent: '" + name_ + "' and '" + parent->name_ + "' belong to different scenes");
    if (parent->template_ != template_)
      throw std::logic_error("SetParent: '" + name_ + "' cannot move " + (template_ ? "out of its template" : "into the template") +
                             " '" + parent->name_ + "'; copy it with Scene::Instantiate instead");
    // The walk starts at the new parent itself, so making an object its own parent is caught as
    // well.
    for (const GameObject* up = parent; up != nullptr; up = up->parent_)
      if (up == this) throw std::logic_error("SetParent: '" + parent->name_ + "' lies under '" + name_ + "'; that would make a cycle");
  }
  // Read before the links change, because world values depend on the old ancestors.
  const core::Vec3 worldPosition = transform_.Position();
  const float worldRotation = transform_.Rotation();
  const core::Vec3 worldScale = transform_.LossyScale();

  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);

  if (keepWorld) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const core::Vec3 up = parent_ == nullptr ? core::Vec3{1, 1, 1} : parent_->transform_.LossyScale();
    // A world scale of 6 under a parent scale of 2 gives a local 3. Under a zero scale no local
    // value could restore it, so the 6 is stored as it is.
    auto divide = [](float value, float by) { return by == 0 ? value : value / by; };
    transform_.localScale = {divide(worldScale.x, up.x), divide(worldScale.y, up.y), divide(worldScale.z, up.z)};
  }
  Scene::Impl& impl = *scene_->impl_;
  std::vector<GameObject*> entered;
  impl.RefreshInPlay(*this, &entered);
  impl.AfterEnteringPlay(entered);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

uint32_t GameObject::IndexOf(const Component& component) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == &component) return static_cast<uint32_t>(i);
  // No valid index; ComponentAt answers it with null.
  return UINT32_MAX;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Scene::Impl& impl = *scene_->impl_;
  component->owner_ = this;
  component->scene_ = scene_;
  impl.Classify(*component);
  components_.push_back(std::move(component));
  if (inPlay_) impl.IndexComponent(*this, static_cast<uint32_t>(components_.size() - 1), true);
}

bool GameObject::Invoke(std::string_view action) {
  const auto [type, method] = SplitAction(action);
  // Goes by index because an action may add components to this object, which would invalidate
  // iterators into components_.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i].get();
    if (!Scene::Impl::IsBehaviour(*component)) continue;
    auto* behaviour = static_cast<Behaviour*>(component);
    if (type.empty()) {
      if (behaviour->Invoke(method)) return true;
    } else if (behaviour->TypeName() == type) {
      // With a type given, the first behaviour of that type decides, even if it returns false; a
      // bare method name keeps trying further behaviours.
      return behaviour->Invoke(method);
    }
  }
  return false;
}

}  // namespace eng
