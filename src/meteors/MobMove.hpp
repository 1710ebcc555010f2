#pragma once
#include <string_view>

#include "core/Vec3.hpp"
#include "meteors/QuestGiant.hpp"
#include "platform/Audio.hpp"
#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

// Every hostile object: ordinary and giant meteors, rock-carrying meteors, UFOs, pirates, UFO bullets.
class MobMove : public eng::BehaviourOf<MobMove> {
 public:
  static constexpr std::string_view kTypeName = "MobMove";
  eng::Ref<eng::GameObject> UFOBullet;
  eng::Ref<eng::GameObject> Ice;
  eng::Ref<eng::AudioSource> BoomSound;  // the explosion's sound source (set by the scene)
  float Speed = 0;
  float LifeTime = 0;
  float FarAway = 50;
  double HPPoint = 0;
  float Size = 1;
  float MoneyAdd = 0;
  float Slow = 0;
  float IceTime = 0;
  float UFOMax = 0;
  float UFOCur = 0;
  float Defense = 1;
  float MaxLY = 0;
  bool Using = false;
  bool Killed = false;
  bool Boss = false;
  bool UFO = false;
  bool Pirate = false;
  bool Bullet = false;
  bool King = false;
  // Which weapon group hit last ("basic", "laser", ...): counted as the killer in the run's stats.
  std::string_view LastHitBy;
  // A giant meteor's end goes here (set by the quest-boss pool that hands it out).
  GiantEndHandler OnGiantEnd;

  // The scene's values of a kind of hostile object. Where it enters (the pooled meteors, the giant
  // ones, bosses, UFOs and pirates; a UFO bullet starts at its shooter):
  static constexpr core::Key<MobMove> kPlacement[] = {{"FarAway", &MobMove::FarAway, core::Check::Positive}};
  // A copied kind's own values (bosses, UFOs, pirates, UFO bullets; pooled kinds take theirs from
  // their pool's tables):
  static constexpr core::Key<MobMove> kKind[] = {
      {"HPPoint", &MobMove::HPPoint, core::Check::Positive},  // per unit of size
      {"Speed", &MobMove::Speed, core::Check::NonNegative},
      {"LifeTime", &MobMove::LifeTime, core::Check::Positive},
      {"MoneyAdd", &MobMove::MoneyAdd, core::Check::NonNegative},
      {"Defense", &MobMove::Defense},
      {"MaxLY", &MobMove::MaxLY, core::Check::NonNegative},
  };
  // The gun of UFOs and pirates:
  static constexpr core::Key<MobMove> kGun[] = {
      {"UFOMax", &MobMove::UFOMax, core::Check::NonNegative},
      {"UFOCur", &MobMove::UFOCur},
  };

  void OnCreate() override;
  void OnFixedStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  void MobSetting();
  void DestoryMob();

 private:
  eng::Ref<eng::Body> body_;  // this object's own body, looked up on creation
  void Contact(eng::Collider& other);
  void Death();
  void PayKill(core::Vec3 where);
  void UFOMove();
  void PirateMove();
  void Fire();
  void ShowIce(bool shown);
};
