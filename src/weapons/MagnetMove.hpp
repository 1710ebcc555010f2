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

  void OnFrame() override;
  void OnTriggerStay(eng::Collider& other) override;
};
