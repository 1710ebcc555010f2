#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

class MobMove;

// Pool of ordinary meteors on the "GM" object. The scene sizes `Mobs` (the capacity); the copies are
// made from `Mob` on creation and placed under `Pool`.
class MobPooling : public eng::BehaviourOf<MobPooling> {
 public:
  static constexpr std::string_view kTypeName = "MobPooling";
  eng::Ref<eng::GameObject> Mob;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Mobs;
  std::vector<eng::SpriteId> Mob_Img;  // by kind
  std::vector<core::Color> Mob_Clr;    // by level
  std::vector<double> Mob_HPa, Mob_HPb;
  std::vector<float> Mob_Spa, Mob_Spb, Mob_Mya, Mob_Myb, Mob_Dfa, Mob_Dfb, Mob_Max;

  void OnCreate() override;
  void MakeMob(int32_t Num, int32_t Lev);

 private:
  int MobFind() const;
  std::vector<eng::Ref<MobMove>> copies_;  // the behaviour of each slot's copy
};
