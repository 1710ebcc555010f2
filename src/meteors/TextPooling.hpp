#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.hpp"
#include "core/Vec3.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Texts.hpp"

class TextMove;

// Pool of floating texts on the "GM" object; the payouts reach it through meteors/EffectPools.hpp.
class TextPooling : public eng::BehaviourOf<TextPooling> {
 public:
  static constexpr std::string_view kTypeName = "TextPooling";
  eng::Ref<eng::GameObject> Text;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Texts;

  void OnCreate() override;
  void MakeText(core::Color Clr, const eng::LocalText& Txt, core::Vec3 Area);

 private:
  int TextFind() const;
  std::vector<eng::Ref<TextMove>> copies_;  // the behaviour of each slot's copy
};
