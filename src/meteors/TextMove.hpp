#pragma once
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

// A pooled floating text that fades out over one second of game time.
class TextMove : public eng::BehaviourOf<TextMove> {
 public:
  static constexpr std::string_view kTypeName = "TextMove";
  bool Using = false;
  eng::Ref<eng::WorldText> Txt_Alp;
  float LifeTime = 0;

  void OnFixedStep() override;
};
