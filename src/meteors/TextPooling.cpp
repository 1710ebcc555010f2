/*
 * Shows floating texts from a fixed set of copies that OnCreate makes and registers in the scene's
 * shared EffectPools.
 */
#include "meteors/TextPooling.hpp"

#include "meteors/EffectPools.hpp"
#include "meteors/PoolSlots.hpp"
#include "meteors/TextMove.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"

namespace {

constexpr float kLifeTime = 1;

}  // namespace

void TextPooling::OnCreate() {
  copies_ = meteors::FillPool<TextMove>(gameObject(), Text, Pool, Texts, "TextPooling");
  scene().Shared<meteors::EffectPools>().texts = this;
}

int TextPooling::TextFind() const {
  return meteors::FindFree(copies_);
}

void TextPooling::MakeText(core::Color Clr, const eng::LocalText& Txt, core::Vec3 Area) {
  const int index = TextFind();
  // With every copy in use the text is dropped.
  if (index < 0) return;
  TextMove& text = meteors::Activate(copies_, index);
  eng::GameObject& copy = text.gameObject();
  copy.transform().SetPosition(Area);
  if (auto* label = copy.GetComponentInChildren<eng::WorldText>()) {
    label->color = Clr;
    label->text = scene().services().texts.Say(Txt);
  }
  text.LifeTime = kLifeTime;
  text.Using = true;
}
