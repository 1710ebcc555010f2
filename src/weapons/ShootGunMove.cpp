/*
 * Fires a blast on a cooldown into the set of meteors that the trigger callbacks keep in Mobs.
 */
#include "weapons/ShootGunMove.hpp"

#include "platform/Scene.hpp"
#include "weapons/AreaTracking.hpp"

void ShootGunMove::OnTriggerEnter(eng::Collider& other) { area::TrackReported(scene(), Mobs, other); }

// Stay reports also pick up meteors whose entry came while the run was not live and was therefore
// ignored.
void ShootGunMove::OnTriggerStay(eng::Collider& other) { area::TrackReported(scene(), Mobs, other); }

void ShootGunMove::OnTriggerExit(eng::Collider& other) { area::DropReported(scene(), Mobs, other); }

void ShootGunMove::OnFixedStep() {
  if (!area::TickDue(scene(), Mobs, CoolCur, CoolMax, scene().DeltaTime())) return;
  // Every blast shows and sounds, whether or not anything is in range.
  if (eng::Animator* blast = ShootGun.Get()) {
    blast->Rebind();
    blast->Play("ShootGun");
  }
  if (eng::AudioSource* sound = Sound.Get()) sound->Play();
  area::HitTracked(scene(), Mobs, {Power, Super, 0, 0, "K"});
}
