#pragma once
#include <cstdint>
#include <string_view>

#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

// A pooled projectile: straight (0), homing (1) or exploding (2).
class BulletMove : public eng::BehaviourOf<BulletMove> {
 public:
  static constexpr std::string_view kTypeName = "BulletMove";
  eng::Ref<eng::GameObject> TargetMob;
  eng::Ref<eng::GameObject> Boom;  // explosion template
  float GoAngle = 0;
  float Speed = 0;
  float TargetReady = 0;
  float LifeTime = 0;
  double Power = 0;
  float Super = 0;
  float BoomRate = 1;
  float IceTime = 0;
  int32_t MoveCode = 0;
  int32_t EffectNum = 0;
  int32_t EffectLev = 0;
  bool Using = false;
  std::string_view Group = "basic";  // weapon group, for the kill statistics

  // The scene's value of the projectile template ([projectiles]).
  static constexpr core::Key<BulletMove> kTuning[] = {{"BoomRate", &BulletMove::BoomRate, core::Check::NonNegative}};

  void OnCreate() override;
  void OnFixedStep() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void BulletSetting();
  void DestoryBullet();

 private:
  eng::Ref<eng::Body> body_;  // this object's own body, looked up on creation
  void FindTarget();
  void Explode();
};
