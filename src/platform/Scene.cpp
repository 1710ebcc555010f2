/*
 * Creates, finds and indexes a scene's objects, and works out which of them are in play. Slots own
 * the objects, while the creation-ordered list only points at them. When an object's state
 * changes, RefreshInPlay carries the change down the hierarchy, SetInPlay updates the tag and
 * component indexes, and AfterEnteringPlay runs or queues the hooks afterwards. A component must
 * pass through Classify before it is indexed. OnCreate runs from here, whereas OnStart is only
 * queued in pendingStart for the frame code to take up.
 */
#include "platform/Scene.hpp"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/SceneImpl.hpp"

namespace eng {

Scene::Scene(Services& services) : impl_(std::make_unique<Impl>(*this)), services_(&services) {}

Scene::~Scene() {
  // Later objects may hold components that refer to earlier ones: release in reverse creation order.
  for (auto it = impl_->objects.rbegin(); it != impl_->objects.rend(); ++it) impl_->slots[(*it)->slot_].object.reset();
}

// Numbers are shared by all scenes, one per type, so a scene's shared_ may hold null gaps for
// types that only other scenes use.
size_t Scene::NextSharedKind() {
  static std::atomic<size_t> next{0};
  return next++;
}

// A freed slot is reused, but the serial keeps rising: after the object in slot 1 dies, the next
// one takes slot 1 with a higher serial than all before it. Order therefore comes from the serial,
// never from the slot. ProcessDestroys has raised the slot's generation by then, which tells old
// handles from new ones.
GameObject& Scene::Impl::NewObject(std::string name, std::string tag, bool isTemplate) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  auto* object = new GameObject(scene, std::move(name), std::move(tag), nextSerial++, isTemplate);
  object->slot_ = slot;
  slots[slot].object.reset(object);
  objects.push_back(object);
  return *object;
}

GameObject& Scene::CreateObject(std::string name, std::string tag, GameObject* parent) {
  if (parent != nullptr && &parent->scene() != this)
    throw std::logic_error("CreateObject: the parent '" + parent->name() + "' belongs to another scene");
  GameObject& object = impl_->NewObject(std::move(name), std::move(tag), parent != nullptr && parent->isTemplate());
  if (parent != nullptr) object.SetParent(parent, false);
  else impl_->RefreshInPlay(object, nullptr);
  return object;
}

GameObject& Scene::CreateTemplate(std::string name, std::string tag, GameObject* parent) {
  // Both checks come before the name is moved away, since the first message still quotes it.
  if (parent != nullptr && !parent->isTemplate())
    throw std::logic_error("CreateTemplate: the parent '" + parent->name() + "' is not a template; create '" + name +
                           "' as a template root or under one");
  if (parent != nullptr && &parent->scene() != this)
    throw std::logic_error("CreateTemplate: the parent '" + parent->name() + "' belongs to another scene");
  GameObject& object = impl_->NewObject(std::move(name), std::move(tag), true);
  if (parent != nullptr) object.SetParent(parent, false);
  return object;
}

void Scene::Awake() {
  // Set before the walk, so that objects entering play during an OnCreate get their own OnCreate
  // through AfterEnteringPlay. The created_ flag keeps the walk from running it twice, which also
  // makes a second Awake harmless.
  impl_->awoken = true;
  // Objects made by an OnCreate are appended and handled in the same walk.
  for (size_t i = 0; i < impl_->objects.size(); ++i)
    if (impl_->objects[i]->inPlay_) impl_->RunCreate(*impl_->objects[i]);
}

void Scene::Destroy(GameObject& object) {
  if (&object.scene() != this) throw std::logic_error("Destroy: '" + object.name() + "' belongs to another scene");
  impl_->MarkDestroy(object);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  auto it = impl_->tags.find(tag);
  if (it == impl_->tags.end()) return nullptr;
  // A known tag may have no object in play at the moment, so the index can exist and still have no
  // first entry.
  const auto* first = it->second.First();
  return first == nullptr ? nullptr : first->item;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  FindAllWithTag(tag, found);
  return found;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  auto it = impl_->tags.find(tag);
  if (it == impl_->tags.end()) return;
  for (const auto& entry : it->second.Entries())
    if (entry.live) out.push_back(entry.item);
}

GameObject* Scene::FindByName(std::string_view name) const {
  for (GameObject* object : impl_->objects)
    if (!object->isTemplate() && object->name() == name) return object;
  return nullptr;
}

// NaN needs its own test because NaN < 0 is false; a scale of -0.5 becomes 0.
void Scene::SetTimeScale(float scale) { timeScale_ = std::isnan(scale) || scale < 0 ? 0 : scale; }

void Scene::SetLayersInteract(Layer a, Layer b, bool interact) { impl_->triggers.SetLayersInteract(a, b, interact); }

const std::vector<GameObject*>& Scene::ObjectsInCreationOrder() const { return impl_->objects; }

size_t Scene::ObjectCount() const { return impl_->objects.size(); }

GameObject* Scene::Resolve(uint32_t slot, uint32_t generation) const { return impl_->Resolve(slot, generation); }

// Records the kind once, so later passes switch on a byte and cast statically instead of probing
// types. The hooks are fixed here too: IndexComponent must see the same set when it erases as when
// it inserted, or an entry would stay behind.
void Scene::Impl::Classify(Component& component) const {
  ComponentKind kind = ComponentKind::Other;
  if (auto* behaviour = detail::ComponentCast<Behaviour>(&component)) {
    // A clone carries its original's flags; a newly attached behaviour has run no hook.
    behaviour->created_ = false;
    behaviour->started_ = false;
    behaviour->hooks_ = behaviour->OverriddenHooks();
    kind = ComponentKind::Behaviour;
  } else if (detail::ComponentCast<Body>(&component) != nullptr) {
    kind = ComponentKind::Body;
  } else if (detail::ComponentCast<Collider>(&component) != nullptr) {
    kind = ComponentKind::Collider;
  } else if (detail::ComponentCast<Animator>(&component) != nullptr) {
    kind = ComponentKind::Animator;
  }
  component.kind_ = static_cast<uint8_t>(kind);
}

void Scene::Impl::RefreshInPlay(GameObject& object, std::vector<GameObject*>* entered) {
  const bool inPlay = !object.template_ && object.active_ && (object.parent_ == nullptr || object.parent_->inPlay_);
  // Children depend on this object only through inPlay_, so an unchanged result ends the walk.
  // Activating a parent brings in its active children, but an inactive child stops the walk for
  // its own subtree.
  if (inPlay == object.inPlay_) return;
  SetInPlay(object, inPlay, entered);
  for (GameObject* child : object.children_) RefreshInPlay(*child, entered);
}

void Scene::Impl::SetInPlay(GameObject& object, bool inPlay, std::vector<GameObject*>* entered) {
  object.inPlay_ = inPlay;
  // Rises on entering only, so an object that left and came back differs from a value noted
  // earlier.
  if (inPlay) ++object.playEpoch_;
  IndexTag(object, inPlay);
  bool waitsForStart = false;
  for (uint32_t i = 0; i < object.components_.size(); ++i) {
    IndexComponent(object, i, inPlay);
    const Component& component = *object.components_[i];
    if (IsBehaviour(component))
      waitsForStart |= !static_cast<const Behaviour&>(component).started_;
  }
  // Collected instead of run here, because a hook could change the children_ list that
  // RefreshInPlay is walking. Parents land before their children.
  if (inPlay && waitsForStart && entered != nullptr) entered->push_back(&object);
}

void Scene::Impl::AfterEnteringPlay(const std::vector<GameObject*>& entered) {
  for (GameObject* object : entered) {
    // Until Awake has been called no OnCreate may run; Awake then reaches these objects in
    // creation order.
    if (awoken) RunCreate(*object);
    else QueueStart(*object);
  }
}

void Scene::Impl::IndexTag(GameObject& object, bool add) {
  if (object.tag_.empty()) return;
  // The tag's index, found once per tag the object carries (the map keeps its entries in place).
  if (object.tagIndex_ == nullptr) {
    auto it = tags.find(object.tag_);
    if (it == tags.end()) {
      // Removing a tag that was never indexed must not create an empty index for it.
      if (!add) return;
      it = tags.emplace(object.tag_, OrderedIndex<GameObject>{}).first;
    }
    object.tagIndex_ = &it->second;
  }
  if (add) object.tagIndex_->Insert(object.serial_, 0, &object, &object.tagIndexedAt_);
  else object.tagIndex_->Erase(object.serial_, 0, &object.tagIndexedAt_);
}

// Entries are keyed by object serial, then component position: component 2 of serial 4 comes
// before component 0 of serial 5. An object that leaves play and returns thus regains its old
// place.
void Scene::Impl::IndexComponent(GameObject& object, uint32_t index, bool add) {
  Component* component = object.components_[index].get();
  auto apply = [&](auto& orderedIndex, auto* item, uint32_t& hint) {
    if (add) orderedIndex.Insert(object.serial_, index, item, &hint);
    else orderedIndex.Erase(object.serial_, index, &hint);
  };
  // A behaviour can sit in two indexes at once, so each needs its own hint; the other kinds use
  // only the first.
  uint32_t* hints = component->indexedAt_;
  switch (static_cast<ComponentKind>(component->kind_)) {
    case ComponentKind::Behaviour: {
      auto* behaviour = static_cast<Behaviour*>(component);
      if (behaviour->hooks_ & Behaviour::kFixedStepHook) apply(fixedStepHooks, behaviour, hints[0]);
      if (behaviour->hooks_ & Behaviour::kFrameHook) apply(frameHooks, behaviour, hints[1]);
      break;
    }
    case ComponentKind::Body: apply(bodies, static_cast<Body*>(component), hints[0]); break;
    case ComponentKind::Collider: apply(colliders, static_cast<Collider*>(component), hints[0]); break;
    case ComponentKind::Animator: apply(animators, static_cast<Animator*>(component), hints[0]); break;
    case ComponentKind::Other: break;
  }
}

void Scene::Impl::RunCreate(GameObject& object) {
  // Index loop: an OnCreate may add components to its own object.
  for (size_t i = 0; i < object.components_.size() && object.inPlay_; ++i) {
    Component* component = object.components_[i].get();
    if (!IsBehaviour(*component)) continue;
    auto* behaviour = static_cast<Behaviour*>(component);
    if (behaviour->created_) continue;
    // Set before the call, since OnCreate may lead back to RunCreate for this same object.
    behaviour->created_ = true;
    behaviour->OnCreate();
  }
  // Queued even if a hook took the object out of play. RunPendingStarts then skips it, and
  // SetInPlay reports it again on its next entry because started_ is still false.
  QueueStart(object);
}

// One entry per object is enough, as RunPendingStarts visits all its components. It is a slot
// reference, not a pointer, because the object may be gone before the queue is run.
void Scene::Impl::QueueStart(GameObject& object) {
  for (const auto& component : object.components_) {
    if (!IsBehaviour(*component)) continue;
    const auto& behaviour = static_cast<const Behaviour&>(*component);
    if (behaviour.created_ && !behaviour.started_) {
      pendingStart.push_back(RefOf(object));
      return;
    }
  }
}

}  // namespace eng
