/*
 * Flies one pooled projectile from launch until it is switched off. BulletSetting gives the launch
 * velocity, the fixed step counts LifeTime down and steers homing shots, and a trigger hit deals
 * damage and zeroes LifeTime. A hit and an expired flight therefore end in the same branch of the
 * fixed step, which explodes if needed and deactivates the object.
 */
#include "weapons/BulletMove.hpp"

#include <vector>

#include "core/Angles.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/Motion.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Scene.hpp"
#include "state/SceneState.hpp"
#include "weapons/BoomMove.hpp"

namespace {

constexpr int32_t kStraight = 0;
constexpr int32_t kHoming = 1;
constexpr int32_t kExploding = 2;

bool InPlay(const eng::GameObject& target) {
  const MobMove* mob = target.GetComponent<MobMove>();
  return target.activeInHierarchy() && mob != nullptr && mob->Using && mob->HPPoint > 0;
}

}  // namespace

void BulletMove::OnCreate() {
  body_ = gameObject().GetComponent<eng::Body>();
  BulletSetting();
}

void BulletMove::BulletSetting() {
  const core::Vec3 velocity = core::DirectionOf(GoAngle) * Speed;
  if (MoveCode == kStraight || MoveCode == kExploding) {
    meteors::SetVelocity(body_.Get(), velocity);
  } else if (MoveCode == kHoming) {
    // Homing shots drift off at a third of Speed until they steer: Speed 12 starts at 4.
    meteors::SetVelocity(body_.Get(), velocity / 3.0f);
  }
}

void BulletMove::OnFixedStep() {
  if (!state::Live(scene())) {
    meteors::SetVelocity(body_.Get(), {});
    return;
  }
  const float dt = scene().DeltaTime();
  if (LifeTime > 0) {
    LifeTime -= dt;
  } else {
    if (MoveCode == kExploding) Explode();
    DestoryBullet();
  }
  // Movement runs in the step that ended the flight as well.
  if (MoveCode == kHoming) {
    if (TargetReady > 0) {
      TargetReady -= dt;
    } else {
      FindTarget();
    }
  } else if (core::IsZeroVelocity(meteors::VelocityOf(body_.Get()))) {
    // The velocity is zeroed while the run is not live, so a shot found standing still is
    // relaunched along GoAngle.
    meteors::SetVelocity(body_.Get(), core::DirectionOf(GoAngle) * Speed);
  }
}

void BulletMove::FindTarget() {
  eng::GameObject& object = gameObject();
  const eng::GameObject* target = TargetMob.Get();
  if (target == nullptr) {
    if (core::IsZeroVelocity(meteors::VelocityOf(body_.Get()))) {
      meteors::SetVelocity(body_.Get(), core::DirectionOf(GoAngle) * Speed);
    }
    const std::vector<eng::GameObject*> mobs = scene().FindAllWithTag(core::kTagMob);
    if (!mobs.empty()) {
      const int32_t pick = scene().services().random.RangeInt(0, static_cast<int32_t>(mobs.size()));
      TargetMob = mobs[static_cast<size_t>(pick)];
    }
    return;
  }
  // Losing a target costs steps: this one drops it, the next picks another and the one after that
  // steers.
  if (!InPlay(*target)) {
    TargetMob.Reset();
    return;
  }
  const core::Vec3 from = object.transform().Position();
  const core::Vec3 to = target->transform().Position();
  const core::Vec3 d = (to - from).Normalized();
  meteors::SetVelocity(body_.Get(), core::Vec3(d.x, d.y, 0) * Speed);
}

void BulletMove::OnTriggerEnter(eng::Collider& other) {
  // LifeTime doubles as the hit guard: the first hit zeroes it, so further contacts before the
  // next fixed step do nothing.
  if (!state::Live(scene()) || LifeTime <= 0) return;
  eng::GameObject& hit = other.gameObject();
  if (hit.tag() != core::kTagMob) return;
  MobMove* mob = hit.GetComponent<MobMove>();
  if (mob == nullptr || mob->HPPoint <= 0) return;
  LifeTime = 0;
  core::ApplyDamage(mob->HPPoint, Power, mob->Defense, Super);
  mob->LastHitBy = Group;
  // A meteor whose IceTime is still running keeps it; further hits do not extend it.
  if (IceTime > 0 && mob->IceTime <= 0) mob->IceTime = IceTime;
}

void BulletMove::Explode() {
  const eng::GameObject* boom = Boom.Get();
  if (boom == nullptr) return;
  eng::GameObject& copy = scene().Instantiate(*boom, gameObject().transform().Position(), 0);
  if (auto* explosion = copy.GetComponent<BoomMove>()) {
    // The blast takes a share of the shot's damage: Power 10 with BoomRate 0.5 gives 5.
    explosion->Power = Power * BoomRate;
    explosion->Super = Super;
    explosion->Group = Group;
  }
}

void BulletMove::DestoryBullet() {
  // A repeated call stops here, so a spent shot puffs no second smoke.
  if (!Using) return;
  Using = false;
  eng::GameObject& object = gameObject();
  if (SmokePooling* smoke = meteors::SmokeOf(scene()))
    smoke->SmokeMob(EffectNum, EffectLev, 1, object.transform().Position());
  object.SetActive(false);
}
