#include "weapons/LaserMove.hpp"

#include "core/Rules.hpp"
#include "meteors/MobMove.hpp"
#include "platform/Scene.hpp"
#include "weapons/AreaTracking.hpp"

void LaserMove::OnTriggerEnter(eng::Collider& other) {
  if (!area::Live(GM)) return;
  MobMove* meteor = area::MeteorOf(other);
  if (meteor == nullptr) return;
  area::Track(Mobs, other.gameObject());
  // The entry hit: at once, without smoke and without looking at the meteor's health.
  core::ApplyDamage(meteor->HPPoint, Power, meteor->Defense, Super);
  meteor->LastHitBy = "D";
}

void LaserMove::OnTriggerStay(eng::Collider& other) {
  if (!area::Live(GM) || area::MeteorOf(other) == nullptr) return;
  area::Track(Mobs, other.gameObject());
}

void LaserMove::OnTriggerExit(eng::Collider& other) {
  if (!area::Live(GM) || area::MeteorOf(other) == nullptr) return;
  area::Untrack(Mobs, other.gameObject());
}

void LaserMove::OnFixedStep() {
  if (!area::Live(GM)) return;
  area::Purge(Mobs);
  if (CoolCur > 0) {
    CoolCur -= scene().DeltaTime();
    return;
  }
  CoolCur = CoolMax;
  area::HitTracked(GM, Mobs, {Power, Super, 1, 1, "D"});
}
