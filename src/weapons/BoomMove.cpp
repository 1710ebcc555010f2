#include "weapons/BoomMove.hpp"

#include <vector>

#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Actions.hpp"
#include "platform/Scene.hpp"

// Runs before the explosion's first step, so its creator has written Power and Super by then.
void BoomMove::OnStart() {
  eng::Scene& s = scene();
  SmokePooling* smoke = meteors::SmokeOf(s);
  const core::Vec3 here = gameObject().transform().Position();
  const std::vector<eng::GameObject*> mobs = s.FindAllWithTag(core::kTagMob);
  for (eng::GameObject* target : mobs) {
    MobMove* mob = target->GetComponent<MobMove>();
    if (mob == nullptr || mob->HPPoint <= 0) continue;
    const core::Vec3 there = target->transform().Position();
    // The reach grows with the meteor: its centre may lie up to Range + 2 × Size away.
    if (core::PlanarDistance(here, there) - 2.0f * mob->Size > Range) continue;
    core::ApplyDamage(mob->HPPoint, Power, mob->Defense, Super);
    mob->LastHitBy = Group;
    if (smoke != nullptr) smoke->SmokeMob(EffectNum, EffectLev, core::EffectSize(mob->Size), there);
  }
}

bool BoomMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Die", &BoomMove::Die}});
}

void BoomMove::Die() {
  scene().Destroy(gameObject());
}
