#pragma once
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

// The plasma laser (add-on D): hits each meteor once as it enters its area, then every CoolMax seconds.
class LaserMove : public eng::BehaviourOf<LaserMove> {
 public:
  static constexpr std::string_view kTypeName = "LaserMove";
  std::vector<eng::Ref<eng::GameObject>> Mobs;
  double Power = 0;
  float Super = 0;
  float CoolMax = 0.25f;
  float CoolCur = 0;

  // The scene's value ([laser]).
  static constexpr core::Key<LaserMove> kTuning[] = {{"CoolMax", &LaserMove::CoolMax, core::Check::NonNegative}};

  void OnFixedStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
