/*
 * Hands out smoke puffs from a fixed set of copies. OnCreate fills the slots and registers the
 * pool in the scene's shared EffectPools; SmokeMob then takes the lowest free copy, dresses it and
 * restarts its animation.
 */
#include "meteors/SmokePooling.hpp"

#include "meteors/EffectPools.hpp"
#include "meteors/PoolSlots.hpp"
#include "meteors/SmokeMove.hpp"
#include "platform/Animator.hpp"

void SmokePooling::OnCreate() {
  copies_ = meteors::FillPool<SmokeMove>(gameObject(), Smoke, Pool, Smokes, "SmokePooling");
  scene().Shared<meteors::EffectPools>().smoke = this;
}

int SmokePooling::SmokeFind() const {
  return meteors::FindFree(copies_);
}

void SmokePooling::SmokeMob(int32_t Num, int32_t Lev, float Size, core::Vec3 Area) {
  // Checked before a slot is taken, so a bad index never leaves an activated copy behind.
  if (!meteors::IndexFits(Num, Smokes_Img) || !meteors::IndexFits(Lev, Smokes_Clr)) return;
  const int index = SmokeFind();
  // With every copy in use the puff is dropped; the pool does not grow.
  if (index < 0) return;
  SmokeMove& smoke = meteors::Activate(copies_, index);
  eng::GameObject& copy = smoke.gameObject();
  copy.transform().SetPosition(Area);
  copy.transform().localScale = {Size, Size, 1};
  if (eng::GameObject* body = smoke.Body.Get()) {
    if (auto* renderer = body->GetComponent<eng::SpriteRenderer>()) {
      renderer->sprite = Smokes_Img[static_cast<size_t>(Num)];
      renderer->tint = Smokes_Clr[static_cast<size_t>(Lev)];
    }
  }
  smoke.Using = true;
  // The animation's end event puts the puff away (SmokeMove.Die).
  if (auto* animator = copy.GetComponentInChildren<eng::Animator>()) animator->Rebind();
}
