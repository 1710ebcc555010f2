/*
 * Tracks meteors in the laser's area and damages them both on entry and on a shared cooldown tick,
 * all credited to group D.
 */
#include "weapons/LaserMove.hpp"

#include "core/Rules.hpp"
#include "meteors/MobMove.hpp"
#include "platform/Scene.hpp"
#include "weapons/AreaTracking.hpp"

// CoolCur is left alone, so the next due tick may hit the meteor again right after its entry hit.
void LaserMove::OnTriggerEnter(eng::Collider& other) {
  MobMove* meteor = area::TrackReported(scene(), Mobs, other);
  if (meteor == nullptr) return;
  // The entry hit: at once, without smoke and without looking at the meteor's health.
  core::ApplyDamage(meteor->HPPoint, Power, meteor->Defense, Super);
  meteor->LastHitBy = "D";
}

void LaserMove::OnTriggerStay(eng::Collider& other) { area::TrackReported(scene(), Mobs, other); }

void LaserMove::OnTriggerExit(eng::Collider& other) { area::DropReported(scene(), Mobs, other); }

void LaserMove::OnFixedStep() {
  if (area::TickDue(scene(), Mobs, CoolCur, CoolMax, scene().DeltaTime()))
    area::HitTracked(scene(), Mobs, {Power, Super, 1, 1, "D"});
}
