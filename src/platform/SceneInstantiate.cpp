/*
 * Copies an object and its whole subtree within one scene. The hierarchy is flattened into a
 * parent-first list, bare copies are made and linked in that order, and components are then cloned
 * under a source-to-copy slot mapping. The root is parented, placed and brought into play only
 * after that, so OnCreate meets a complete hierarchy.
 */
#include <stdexcept>

#include "platform/CloneRemap.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneImpl.hpp"

namespace eng {

namespace {

// The hierarchy depth first, each object after its parent, with the index of that parent in the list.
void ListHierarchy(const GameObject& object, int parentIndex, std::vector<const GameObject*>& objects,
                   std::vector<int>& parents) {
  // Taken before the push, so it is this object's own position: A with children B (holding C) and
  // D gives parents -1, 0, 1, 0.
  const int index = static_cast<int>(objects.size());
  objects.push_back(&object);
  parents.push_back(parentIndex);
  for (const GameObject* child : object.children()) ListHierarchy(*child, index, objects, parents);
}

}  // namespace

GameObject& Scene::Instantiate(const GameObject& original, core::Vec3 position, float rotationDegrees,
                               GameObject* parent) {
  if (&original.scene() != this)
    throw std::logic_error("Instantiate: '" + original.name() + "' belongs to another scene");
  if (parent != nullptr && &parent->scene() != this)
    throw std::logic_error("Instantiate: the parent '" + parent->name() + "' belongs to another scene");

  // Listed before the new root is linked, so a parent inside the original's own subtree does not
  // make the copy contain itself.
  std::vector<const GameObject*> sources;
  std::vector<int> parents;
  ListHierarchy(original, -1, sources, parents);

  // First every object, so that references between them can be mapped, then the components.
  const bool asTemplate = parent != nullptr && parent->isTemplate();
  std::vector<GameObject*> copies;
  std::vector<CloneMapping> mappings;
  copies.reserve(sources.size());
  mappings.reserve(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    const GameObject& source = *sources[i];
    GameObject& copy = impl_->NewObject(source.name_, source.tag_, asTemplate);
    copy.active_ = source.active_;
    copy.transform_.localPosition = source.transform_.localPosition;
    copy.transform_.localRotation = source.transform_.localRotation;
    copy.transform_.localScale = source.transform_.localScale;
    // The parent's copy already exists, as parents are listed first; the root (-1) stays unlinked
    // for now.
    if (parents[i] >= 0) {
      copy.parent_ = copies[static_cast<size_t>(parents[i])];
      copy.parent_->children_.push_back(&copy);
    }
    copies.push_back(&copy);
    const Impl::SlotRef from = impl_->RefOf(source);
    const Impl::SlotRef to = impl_->RefOf(copy);
    mappings.push_back({from.slot, from.generation, to.slot, to.generation});
  }
  {
    CloneRemapScope remap(impl_->objectSlots, mappings);
    for (size_t i = 0; i < sources.size(); ++i)
      for (const auto& component : sources[i]->components_) copies[i]->Attach(component->Clone());
  }

  GameObject& root = *copies.front();
  if (parent != nullptr) {
    root.parent_ = parent;
    parent->children_.push_back(&root);
  }
  // World values, so the parent link must be set first.
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotationDegrees);
  impl_->RefreshInPlay(root, nullptr);
  // The flag is read at each turn, since an earlier OnCreate may take a later copy out of play.
  for (GameObject* copy : copies)
    if (copy->inPlay_) impl_->RunCreate(*copy);
  return root;
}

}  // namespace eng
