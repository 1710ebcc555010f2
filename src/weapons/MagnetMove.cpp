#include "weapons/MagnetMove.hpp"

#include "meteors/MobMove.hpp"
#include "platform/Scene.hpp"
#include "weapons/AreaTracking.hpp"

void MagnetMove::OnFrame() {
  const float scale = Range / kRangeAtScaleOne;
  gameObject().transform().localScale = {scale, scale, 0};
}

// Whether or not the run is live: a meteor that sits in the field while paused is slowed on resume
// all the same, once.
void MagnetMove::OnTriggerStay(eng::Collider& other) {
  MobMove* meteor = area::MeteorOf(other);
  if (meteor == nullptr || meteor->Slow != 0 || meteor->UFO) return;
  meteor->Slow = Power;
  if (auto* body = other.gameObject().GetComponent<eng::Body>()) body->velocity *= Power;
  scene().services().Count("slowed");
}
