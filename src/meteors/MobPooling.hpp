#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

class MobMove;

// Pool of ordinary meteors on the "GM" object. The scene sizes `Mobs` (the capacity); the copies are
// made from `Mob` on creation and placed under `Pool`.
class MobPooling : public eng::BehaviourOf<MobPooling> {
 public:
  static constexpr std::string_view kTypeName = "MobPooling";
  static constexpr size_t kKinds = 17;  // one per distance band
  static constexpr size_t kLevels = 7;
  eng::Ref<eng::GameObject> Mob;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Mobs;
  std::vector<eng::SpriteId> Mob_Img;  // by kind
  std::vector<core::Color> Mob_Clr;    // by level
  std::vector<double> Mob_HPa, Mob_HPb;
  std::vector<float> Mob_Spa, Mob_Spb, Mob_Mya, Mob_Myb, Mob_Dfa, Mob_Dfb, Mob_Max;

  // The scene's tables ([meteors]; the pictures are the builder's).
  static constexpr core::Key<MobPooling> kTuning[] = {
      {"Mob_HPa", &MobPooling::Mob_HPa, core::Check::Any, kKinds},
      {"Mob_HPb", &MobPooling::Mob_HPb, core::Check::Any, kKinds},
      {"Mob_Spa", &MobPooling::Mob_Spa, core::Check::Any, kKinds},
      {"Mob_Spb", &MobPooling::Mob_Spb, core::Check::Any, kKinds},
      {"Mob_Mya", &MobPooling::Mob_Mya, core::Check::Any, kKinds},
      {"Mob_Myb", &MobPooling::Mob_Myb, core::Check::Any, kKinds},
      {"Mob_Dfa", &MobPooling::Mob_Dfa, core::Check::Any, kKinds},
      {"Mob_Dfb", &MobPooling::Mob_Dfb, core::Check::Any, kKinds},
      {"Mob_Max", &MobPooling::Mob_Max, core::Check::Any, kKinds},
      {"Mob_Clr", &MobPooling::Mob_Clr, core::Check::Any, kLevels},
  };

  void OnCreate() override;
  void MakeMob(int32_t Num, int32_t Lev);

 private:
  int MobFind() const;
  std::vector<eng::Ref<MobMove>> copies_;  // the behaviour of each slot's copy
};
