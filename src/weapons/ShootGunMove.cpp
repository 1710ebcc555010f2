#include "weapons/ShootGunMove.hpp"

#include "platform/Scene.hpp"
#include "weapons/AreaTracking.hpp"

void ShootGunMove::OnTriggerEnter(eng::Collider& other) { OnTriggerStay(other); }

void ShootGunMove::OnTriggerStay(eng::Collider& other) {
  if (!area::Live(GM) || area::MeteorOf(other) == nullptr) return;
  area::Track(Mobs, other.gameObject());
}

void ShootGunMove::OnTriggerExit(eng::Collider& other) {
  if (!area::Live(GM) || area::MeteorOf(other) == nullptr) return;
  area::Untrack(Mobs, other.gameObject());
}

void ShootGunMove::OnFixedStep() {
  if (!area::Live(GM)) return;
  area::Purge(Mobs);
  if (CoolCur > 0) {
    CoolCur -= scene().DeltaTime();
    return;
  }
  CoolCur = CoolMax;
  // Every blast shows and sounds, whether or not anything is in range.
  if (eng::Animator* blast = ShootGun.Get()) {
    blast->Rebind();
    blast->Play("ShootGun");
  }
  if (eng::AudioSource* sound = Sound.Get()) sound->Play();
  area::HitTracked(GM, Mobs, {Power, Super, 0, 0, "K"});
}
