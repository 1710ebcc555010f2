#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

class StarMove;

// Pool of falling stars on the "GM" object.
class StarPooling : public eng::BehaviourOf<StarPooling> {
 public:
  static constexpr std::string_view kTypeName = "StarPooling";
  eng::Ref<eng::GameObject> Star;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Stars;
  std::vector<float> Star_Spa, Star_Spb, Star_Mya, Star_Myb, Star_Max;  // by kind

  // The scene's tables ([stars]): one kind.
  static constexpr core::Key<StarPooling> kTuning[] = {
      {"Star_Spa", &StarPooling::Star_Spa, core::Check::Any, 1},
      {"Star_Spb", &StarPooling::Star_Spb, core::Check::Any, 1},
      {"Star_Mya", &StarPooling::Star_Mya, core::Check::Any, 1},
      {"Star_Myb", &StarPooling::Star_Myb, core::Check::Any, 1},
      {"Star_Max", &StarPooling::Star_Max, core::Check::Any, 1},
  };

  void OnCreate() override;
  void MakeStar(int32_t Num, int32_t Lev);

 private:
  int StarFind() const;
  std::vector<eng::Ref<StarMove>> copies_;  // the behaviour of each slot's copy
};
