/*
 * Steers a robot to a random target and fires at it on a cooldown. Each live frame SetTarget runs
 * first and picks, drops or chases TargetMob; OnFrame then acts on the result, idling without a
 * target, flying on when out of reach, or braking and shooting.
 */
#include "weapons/RoboMove.hpp"

#include "core/Angles.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Physics.hpp"
#include "platform/Scene.hpp"
#include "state/SceneState.hpp"

namespace {
constexpr float kIdleSpin = 300;           // degrees per second while no target is held
constexpr float kBossReachFactor = 2.25f;  // rock-carrying meteors are reached from farther away

// Reach is measured from the meteor's edge. With range 2 and Size 2, an ordinary meteor is hit
// from a centre distance of up to 4, a Boss from up to 2 + 2.25 × 2 = 6.5.
bool InReach(float distance, const MobMove& target, float range) {
  if (distance - target.Size <= range) return true;
  return target.Boss && distance - kBossReachFactor * target.Size <= range;
}
}  // namespace

void RoboMove::OnFrame() {
  eng::Body* body = gameObject().GetComponent<eng::Body>();
  if (!state::Live(scene())) {
    if (body != nullptr) body->velocity = {};
    return;
  }
  SetTarget();
  eng::GameObject* target = TargetMob.Get();
  if (target == nullptr) {
    if (body != nullptr) {
      body->velocity = {};
      body->angularVelocity = kIdleSpin;
    }
    return;
  }
  MobMove* meteor = target->GetComponent<MobMove>();
  const float distance = core::Distance(gameObject().transform().Position(), target->transform().Position());
  if (meteor == nullptr || !InReach(distance, *meteor, Range)) return;  // keeps closing in

  // Cancels the chase velocity SetTarget has just written, so the robot holds its place while
  // shooting.
  if (body != nullptr) body->velocity = {};
  // Runs down only within reach; time spent flying does not shorten the cooldown.
  if (CoolCur > 0) {
    CoolCur -= scene().DeltaTime();
    return;
  }
  CoolCur = CoolMax;
  core::ApplyDamage(meteor->HPPoint, Power, meteor->Defense, Super);
  meteor->LastHitBy = Group;
  scene().services().Count("robot.shots");
  if (SmokePooling* smoke = meteors::SmokeOf(scene())) {
    const eng::GameObject* muzzle = RoboShotA.Get();
    smoke->SmokeMob(0, 0, 1, muzzle != nullptr ? muzzle->transform().Position() : gameObject().transform().Position());
  }
}

void RoboMove::SetTarget() {
  eng::GameObject* target = TargetMob.Get();
  // A fresh pick is chased from the next frame on, but can already be shot in this one if it is
  // within reach.
  if (target == nullptr) {
    const auto meteors = scene().FindAllWithTag(core::kTagMob);
    if (!meteors.empty()) {
      const int pick = scene().services().random.RangeInt(0, static_cast<int32_t>(meteors.size()));
      TargetMob = meteors[static_cast<size_t>(pick)];
    }
    return;
  }
  const MobMove* meteor = target->GetComponent<MobMove>();
  if (meteor == nullptr || !meteor->Using || meteor->HPPoint <= 0) {
    TargetMob.Reset();
    return;
  }
  const core::Vec3 d = (target->transform().Position() - gameObject().transform().Position()).Normalized();
  if (auto* body = gameObject().GetComponent<eng::Body>()) body->velocity = core::Vec3(d.x, d.y, 0) * Speed;
  FaceAngle = core::FacingOf({d.x, d.y, 0});
  gameObject().transform().localRotation = FaceAngle;
}
