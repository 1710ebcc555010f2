#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "core/DataKeys.hpp"
#include "meteors/QuestGiant.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

class MobMove;

// Pool of the planet quests' giant meteors on the "GM" object (no level growth).
class KingPool : public eng::BehaviourOf<KingPool> {
 public:
  static constexpr std::string_view kTypeName = "KingPool";
  static constexpr size_t kKinds = 5;  // one per planet quest
  eng::Ref<eng::GameObject> Mob;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Mobs;
  std::vector<eng::SpriteId> Mob_Img;  // by kind
  std::vector<core::Color> Mob_Clr;    // by level
  std::vector<double> Mob_HPa;
  std::vector<float> Mob_Spa, Mob_Mya, Mob_Dfa, Mob_Max;
  // Told how each giant handed out ends (the run controller sets it on creation).
  GiantEndHandler OnGiantEnd;

  // The scene's tables ([kings], by quest; the pictures are the builder's).
  static constexpr core::Key<KingPool> kTuning[] = {
      {"Mob_HPa", &KingPool::Mob_HPa, core::Check::Positive, kKinds},
      {"Mob_Dfa", &KingPool::Mob_Dfa, core::Check::Any, kKinds},
      {"Mob_Spa", &KingPool::Mob_Spa, core::Check::Any, kKinds},
      {"Mob_Mya", &KingPool::Mob_Mya, core::Check::Any, kKinds},
      {"Mob_Max", &KingPool::Mob_Max, core::Check::Any, kKinds},
      {"Mob_Clr", &KingPool::Mob_Clr, core::Check::Any, kKinds},
  };

  void OnCreate() override;
  void MakeMob(int32_t Num, int32_t Lev);
  // The copy handed out by the last MakeMob, or empty when that request found no free copy.
  const eng::Ref<eng::GameObject>& LastMade() const { return lastMade_; }

 private:
  int MobFind() const;
  std::vector<eng::Ref<MobMove>> copies_;  // the behaviour of each slot's copy
  eng::Ref<eng::GameObject> lastMade_;
};
