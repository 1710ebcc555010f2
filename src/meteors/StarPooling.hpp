#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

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

  void OnCreate() override;
  void MakeStar(int32_t Num, int32_t Lev);

 private:
  int StarFind() const;
  std::vector<eng::Ref<StarMove>> copies_;  // the behaviour of each slot's copy
};
