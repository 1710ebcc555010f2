#include "platform/Texts.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"

namespace eng {

void Texts::Use(std::string language, core::Catalogue catalogue) {
  language_ = std::move(language);
  catalogue_ = std::move(catalogue);
}

std::string Texts::Say(const LocalText& text) const {
  return core::FillPlaces(catalogue_.Lookup(text.id), text.args);
}

void RefreshTexts(Scene& scene) {
  for (GameObject* object : scene.ObjectsInCreationOrder())
    if (auto* label = object->GetComponent<UiLabel>(); label != nullptr && label->local)
      label->text = scene.services().texts.Say(*label->local);
}

}  // namespace eng
