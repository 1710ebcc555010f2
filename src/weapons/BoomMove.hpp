#pragma once
#include <cstdint>
#include <string_view>

#include "core/DataKeys.hpp"
#include "platform/Component.hpp"

// An explosion (exploding projectile, EMP shock wave): damages every meteor in reach once, at start;
// its animation's end event calls Die.
class BoomMove : public eng::BehaviourOf<BoomMove> {
 public:
  static constexpr std::string_view kTypeName = "BoomMove";
  double Power = 0;
  float Super = 0;
  float Range = 3;
  int32_t EffectNum = 0;
  int32_t EffectLev = 0;
  std::string_view Group = "exploding";  // weapon group, for the kill statistics

  // The scene's values ([projectiles.explosion], [emp]). The effect indexes must exist in the smoke
  // pool's tables, which the scene data checks.
  static constexpr core::Key<BoomMove> kTuning[] = {
      {"Range", &BoomMove::Range, core::Check::NonNegative},
      {"EffectNum", &BoomMove::EffectNum, core::Check::NonNegative},
      {"EffectLev", &BoomMove::EffectLev, core::Check::NonNegative},
  };

  void OnStart() override;
  bool Invoke(std::string_view method) override;

 private:
  void Die();
};
