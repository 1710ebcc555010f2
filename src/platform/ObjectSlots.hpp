#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class GameObject;

// Engine-internal: a scene's objects by slot. A slot's generation moves on when its object is
// destroyed, so a handle's (slot, generation) reads the object while it lives and null after. Here,
// apart from the scene, so that handles resolve inline: references are read all the time.
struct ObjectSlots {
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots;

  GameObject* Resolve(uint32_t slot, uint32_t generation) const {
    return slot < slots.size() && slots[slot].generation == generation ? slots[slot].object.get() : nullptr;
  }
};

}  // namespace eng
