#pragma once
#include <string_view>

#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

// A mini robot (add-ons J and N): flies to a random meteor, stops within reach and shoots it.
class RoboMove : public eng::BehaviourOf<RoboMove> {
 public:
  static constexpr std::string_view kTypeName = "RoboMove";
  eng::Ref<eng::GameObject> TargetMob;
  eng::Ref<eng::GameObject> RoboShotA;
  double Power = 0;
  float Super = 0;
  float Speed = 20;
  float Range = 2;
  float CoolMax = 0.5f;
  float CoolCur = 0;
  float FaceAngle = 360;
  std::string_view Group = "J";  // add-on letter, for the kill statistics

  // The scene's values ([robot]); the ship writes the rest.
  static constexpr core::Key<RoboMove> kTuning[] = {
      {"Speed", &RoboMove::Speed, core::Check::NonNegative},
      {"Range", &RoboMove::Range, core::Check::NonNegative},
  };

  void OnFrame() override;

 private:
  void SetTarget();
};
