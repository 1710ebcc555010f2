#pragma once
#include <string_view>

#include "platform/Audio.hpp"
#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

// A falling star of a star shower.
class StarMove : public eng::BehaviourOf<StarMove> {
 public:
  static constexpr std::string_view kTypeName = "StarMove";
  eng::Ref<eng::AudioSource> BoomSound;  // the star's sound source (set by the scene)
  float Speed = 0;
  float LifeTime = 0;
  float FarAway = 50;
  float Size = 1;
  float MoneyAdd = 0;
  float MaxLY = 0;
  bool Using = false;

  // The scene's value ([stars]; the rest comes from the pool's tables).
  static constexpr core::Key<StarMove> kTuning[] = {{"FarAway", &StarMove::FarAway, core::Check::Positive}};

  void OnCreate() override;
  void OnFixedStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  void StarSetting();
  void DestoryStar();

 private:
  eng::Ref<eng::Body> body_;  // this object's own body, looked up on creation
  void Contact(eng::Collider& other);
};
