#pragma once
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Physics.hpp"

// The magnetic field (add-on H): slows every meteor that passes through it, once per meteor.
class MagnetMove : public eng::BehaviourOf<MagnetMove> {
 public:
  static constexpr std::string_view kTypeName = "MagnetMove";
  float Power = 1;
  float Range = 6.5f;
  // The field's picture and trigger are drawn for this range at scale 1; OnFrame scales the object
  // by Range / kRangeAtScaleOne.
  static constexpr float kRangeAtScaleOne = 6.5f;

  void OnFrame() override;
  void OnTriggerStay(eng::Collider& other) override;
};
