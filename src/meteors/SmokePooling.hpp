#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "core/DataKeys.hpp"
#include "core/Vec3.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

class SmokeMove;

// Pool of smoke puffs on the "GM" object; the meteors and weapons reach it through meteors/EffectPools.hpp.
class SmokePooling : public eng::BehaviourOf<SmokePooling> {
 public:
  static constexpr std::string_view kTypeName = "SmokePooling";
  eng::Ref<eng::GameObject> Smoke;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Smokes;
  std::vector<eng::SpriteId> Smokes_Img;  // by effect kind
  std::vector<core::Color> Smokes_Clr;    // by colour index
  static constexpr size_t kColours = 5;   // grey-white, violet, ice blue, orange, gold

  // The scene's table ([smoke]; the pictures are the builder's).
  static constexpr core::Key<SmokePooling> kTuning[] = {
      {"Smokes_Clr", &SmokePooling::Smokes_Clr, core::Check::Any, kColours},
  };

  void OnCreate() override;
  void SmokeMob(int32_t Num, int32_t Lev, float Size, core::Vec3 Area);

 private:
  int SmokeFind() const;
  std::vector<eng::Ref<SmokeMove>> copies_;  // the behaviour of each slot's copy
};
