/*
 * Names objects by slot and generation, and redirects those names while objects are cloned. As
 * long as a CloneRemapScope is active on the thread, copying or assigning an ObjectHandle looks
 * its target up in the scope's mappings and points the copy at the clone; a target without a
 * mapping is kept.
 */
#include <algorithm>

#include "platform/CloneRemap.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneImpl.hpp"

namespace eng {

namespace {
thread_local const CloneRemapScope* tActiveRemap = nullptr;
}

// Scopes nest: the new one hides the previous until it ends, so they must end in reverse order on
// the thread that opened them.
CloneRemapScope::CloneRemapScope(const ObjectSlots& slots, std::vector<CloneMapping>& mappings)
    : slots_(&slots), mappings_(mappings), previous_(tActiveRemap) {
  // Find bisects on fromSlot and needs this order.
  std::sort(mappings.begin(), mappings.end(),
            [](const CloneMapping& a, const CloneMapping& b) { return a.fromSlot < b.fromSlot; });
  tActiveRemap = this;
}

CloneRemapScope::~CloneRemapScope() { tActiveRemap = previous_; }

const CloneMapping* CloneRemapScope::Find(const ObjectSlots* slots, uint32_t slot, uint32_t generation) const {
  if (slots != slots_) return nullptr;
  auto at = std::lower_bound(mappings_.begin(), mappings_.end(), slot,
                             [](const CloneMapping& m, uint32_t s) { return m.fromSlot < s; });
  // The generation must match too: with slot 5 of generation 2 mapped, a handle to slot 5 of
  // generation 1 is left alone.
  if (at == mappings_.end() || at->fromSlot != slot || at->fromGeneration != generation) return nullptr;
  return &*at;
}

ObjectHandle::ObjectHandle(GameObject* object) {
  if (object == nullptr) return;
  const Scene::Impl& impl = *object->scene().impl_;
  const Scene::Impl::SlotRef ref = impl.RefOf(*object);
  slots_ = &impl.objectSlots;
  slot_ = ref.slot;
  generation_ = ref.generation;
}

ObjectHandle::ObjectHandle(const ObjectHandle& other)
    : slots_(other.slots_), slot_(other.slot_), generation_(other.generation_) {
  RemapIfCloning();
}

ObjectHandle& ObjectHandle::operator=(const ObjectHandle& other) {
  slots_ = other.slots_;
  slot_ = other.slot_;
  generation_ = other.generation_;
  RemapIfCloning();
  return *this;
}

void ObjectHandle::RemapIfCloning() {
  if (tActiveRemap == nullptr || slots_ == nullptr) return;
  if (const CloneMapping* mapping = tActiveRemap->Find(slots_, slot_, generation_)) {
    slot_ = mapping->toSlot;
    generation_ = mapping->toGeneration;
  }
}

Component* ComponentAtIndex(GameObject* object, uint32_t index) { return object->ComponentAt(index); }

Component* ResolveComponent(const ObjectHandle& handle, uint32_t index) {
  GameObject* object = handle.Get();
  return object == nullptr ? nullptr : object->ComponentAt(index);
}

GameObject* OwnerOf(const Component& component) { return component.owner_; }

uint32_t IndexOfComponent(const Component& component) {
  const GameObject* owner = OwnerOf(component);
  // A component without an owner gives 0, with no lookup.
  return owner == nullptr ? 0 : owner->IndexOf(component);
}

}  // namespace eng
