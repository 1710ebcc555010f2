#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// The pool pattern shared by the meteor, star, smoke, text and projectile pools: a fixed array of
// copies of one template, made at start-up; a copy is free while its behaviour's `Using` is false.
namespace meteors {

using Slots = std::vector<eng::Ref<eng::GameObject>>;

// Fills every slot with a copy of `original` made at the pool object's own position under `parent`,
// then deactivated. Each copy runs its OnCreate while it is made. Throws std::logic_error when there
// are slots to fill but no template to copy.
void FillPool(eng::GameObject& poolObject, const eng::Ref<eng::GameObject>& original,
              const eng::Ref<eng::GameObject>& parent, Slots& slots, std::string_view poolName);

// The lowest slot whose object exists and whose behaviour T has `Using` false; -1 when none.
template <class T>
int FindFree(const Slots& slots) {
  for (size_t i = 0; i < slots.size(); ++i) {
    const eng::GameObject* copy = slots[i].Get();
    if (copy == nullptr) continue;
    const T* behaviour = copy->GetComponent<T>();
    if (behaviour != nullptr && !behaviour->Using) return static_cast<int>(i);
  }
  return -1;
}

// Activates the copy in a slot that FindFree gave and returns its behaviour T.
template <class T>
T& Activate(const Slots& slots, int index) {
  eng::GameObject& copy = *slots[static_cast<size_t>(index)].Get();
  copy.SetActive(true);
  return *copy.GetComponent<T>();
}

// True when `index` is a valid index of every table given.
template <class... Tables>
bool IndexFits(int32_t index, const Tables&... tables) {
  return index >= 0 && ((static_cast<size_t>(index) < tables.size()) && ...);
}

}  // namespace meteors
