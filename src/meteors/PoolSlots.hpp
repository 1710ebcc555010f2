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
// The behaviour T of each slot's copy, looked up once when the copies are made, so that a request's
// scan from index 0 reads each copy's `Using` without searching its components.
template <class T>
using Behaviours = std::vector<eng::Ref<T>>;

// Fills every slot with a copy of `original` made at the pool object's own position under `parent`,
// then deactivated. Each copy runs its OnCreate while it is made. Throws std::logic_error when there
// are slots to fill but no template to copy.
void FillSlots(eng::GameObject& poolObject, const eng::Ref<eng::GameObject>& original,
               const eng::Ref<eng::GameObject>& parent, Slots& slots, std::string_view poolName);

// FillSlots, then the behaviour T of every copy, slot by slot.
template <class T>
Behaviours<T> FillPool(eng::GameObject& poolObject, const eng::Ref<eng::GameObject>& original,
                       const eng::Ref<eng::GameObject>& parent, Slots& slots, std::string_view poolName) {
  FillSlots(poolObject, original, parent, slots, poolName);
  Behaviours<T> behaviours;
  behaviours.reserve(slots.size());
  for (const auto& slot : slots) behaviours.emplace_back(slot ? slot->GetComponent<T>() : nullptr);
  return behaviours;
}

// The lowest slot whose object exists and whose behaviour has `Using` false; -1 when none.
template <class T>
int FindFree(const Behaviours<T>& behaviours) {
  for (size_t i = 0; i < behaviours.size(); ++i) {
    const T* behaviour = behaviours[i].Get();
    if (behaviour != nullptr && !behaviour->Using) return static_cast<int>(i);
  }
  return -1;
}

// Activates the copy in a slot that FindFree gave and returns its behaviour.
template <class T>
T& Activate(const Behaviours<T>& behaviours, int index) {
  T& behaviour = *behaviours[static_cast<size_t>(index)].Get();
  behaviour.gameObject().SetActive(true);
  return behaviour;
}

// True when `index` is a valid index of every table given.
template <class... Tables>
bool IndexFits(int32_t index, const Tables&... tables) {
  return index >= 0 && ((static_cast<size_t>(index) < tables.size()) && ...);
}

}  // namespace meteors
