#pragma once
#include <string_view>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Component.hpp"
#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

// The power shotgun (add-on K): every CoolMax seconds a blast hits every meteor in its area.
class ShootGunMove : public eng::BehaviourOf<ShootGunMove> {
 public:
  static constexpr std::string_view kTypeName = "ShootGunMove";
  eng::Ref<eng::Animator> ShootGun;
  eng::Ref<eng::AudioSource> Sound;
  std::vector<eng::Ref<eng::GameObject>> Mobs;
  double Power = 0;
  float Super = 0;
  float CoolMax = 2;
  float CoolCur = 0;

  void OnFixedStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
