#include <algorithm>

#include "platform/Scene.hpp"
#include "platform/SceneImpl.hpp"

namespace eng {

void Scene::Impl::MarkDestroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingDestroy.push_back(&object);
  for (GameObject* child : object.children_) MarkDestroy(*child);
}

void Scene::Impl::ProcessDestroys() {
  // Exit callbacks may destroy more objects: those go in the next round.
  while (!pendingDestroy.empty()) {
    // Children attached after the Destroy call go with their parent.
    for (size_t i = 0; i < pendingDestroy.size(); ++i)
      for (GameObject* child : pendingDestroy[i]->children_) MarkDestroy(*child);
    std::vector<GameObject*> batch;
    batch.swap(pendingDestroy);

    triggers.TakeExitsOfDestroyed();
    DeliverTriggerEvents();

    for (GameObject* object : batch)
      if (object->inPlay_) SetInPlay(*object, false, nullptr);
    for (GameObject* object : batch) {
      Slot& slot = slots[object->slot_];
      dying.push_back(std::move(slot.object));
      if (++slot.generation == 0) slot.generation = 1;  // 0 never names a live object
    }
    // A parent outside this round (even one destroyed by an exit callback, due next round) forgets it.
    for (GameObject* object : batch) {
      GameObject* parent = object->parent_;
      if (parent != nullptr && slots[parent->slot_].object != nullptr) std::erase(parent->children_, object);
    }
    std::erase_if(objects, [this](const GameObject* object) { return slots[object->slot_].object == nullptr; });
    for (GameObject* object : batch) freeSlots.push_back(object->slot_);
    dying.clear();
  }
}

}  // namespace eng
