/*
 * Keeps the set of meteors inside a weapon's trigger area and damages them on a cooldown. Trigger
 * callbacks feed the caller's list through TrackReported and DropReported; on the fixed step
 * TickDue purges it and tells the caller when to run HitTracked. The list and the cooldown belong
 * to the caller, and the callbacks and the timer leave both alone while the run is not live.
 */
#include "weapons/AreaTracking.hpp"

#include <algorithm>

#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Scene.hpp"
#include "state/SceneState.hpp"

namespace area {

MobMove* MeteorOf(eng::Collider& other) {
  eng::GameObject& object = other.gameObject();
  if (object.tag() != core::kTagMob) return nullptr;
  return object.GetComponent<MobMove>();
}

bool IsTracked(const Tracked& tracked, const eng::GameObject& object) {
  return std::any_of(tracked.begin(), tracked.end(), [&](const auto& ref) { return ref.Get() == &object; });
}

bool Track(Tracked& tracked, eng::GameObject& object) {
  if (IsTracked(tracked, object)) return false;
  tracked.emplace_back(&object);
  return true;
}

void Untrack(Tracked& tracked, const eng::GameObject& object) {
  std::erase_if(tracked, [&](const auto& ref) { return ref.Get() == &object; });
}

void Purge(Tracked& tracked) {
  std::erase_if(tracked, [](const auto& ref) {
    const eng::GameObject* object = ref.Get();
    if (object == nullptr) return true;
    const MobMove* meteor = object->GetComponent<MobMove>();
    return meteor == nullptr || !meteor->Using;
  });
}

// Returns the meteor even when it was tracked already, so a non-null result does not mean a new
// entry.
MobMove* TrackReported(const eng::Scene& scene, Tracked& tracked, eng::Collider& other) {
  if (!state::Live(scene)) return nullptr;
  MobMove* meteor = MeteorOf(other);
  if (meteor != nullptr) Track(tracked, other.gameObject());
  return meteor;
}

void DropReported(const eng::Scene& scene, Tracked& tracked, eng::Collider& other) {
  if (state::Live(scene) && MeteorOf(other) != nullptr) Untrack(tracked, other.gameObject());
}

bool TickDue(const eng::Scene& scene, Tracked& tracked, float& coolCur, float coolMax, float dt) {
  if (!state::Live(scene)) return false;
  Purge(tracked);
  // The step that uses up the cooldown still returns false; the next one fires. With coolMax 0.25
  // and dt 0.1, coolCur goes 0.15, 0.05, -0.05 and the fourth step is due, the overshoot being
  // discarded.
  if (coolCur > 0) {
    coolCur -= dt;
    return false;
  }
  coolCur = coolMax;
  return true;
}

void HitTracked(eng::Scene& scene, Tracked& tracked, const Hit& hit) {
  if (tracked.empty()) return;
  SmokePooling* smoke = meteors::SmokeOf(scene);
  for (eng::GameObject* object : scene.FindAllWithTag(core::kTagMob)) {
    if (!IsTracked(tracked, *object)) continue;
    MobMove* meteor = object->GetComponent<MobMove>();
    if (meteor == nullptr) continue;
    core::ApplyDamage(meteor->HPPoint, hit.power, meteor->Defense, hit.super);
    meteor->LastHitBy = hit.group;
    if (smoke != nullptr)
      smoke->SmokeMob(hit.smokeNum, hit.smokeLev, core::EffectSize(meteor->Size), object->transform().Position());
    // Erasing here does not disturb the loop, which walks the scene's list and not tracked.
    if (meteor->HPPoint <= 0) Untrack(tracked, *object);
  }
}

}  // namespace area
