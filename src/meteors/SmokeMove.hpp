#pragma once
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

// A pooled smoke puff; its animation's end event calls Die.
class SmokeMove : public eng::BehaviourOf<SmokeMove> {
 public:
  static constexpr std::string_view kTypeName = "SmokeMove";
  eng::Ref<eng::GameObject> Body;
  bool Using = false;

  bool Invoke(std::string_view method) override;

 private:
  void Die();
};
