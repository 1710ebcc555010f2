/*
 * Renders a LocalText through the current catalogue and writes a scene's labels again from the
 * LocalText they keep.
 */
#include "platform/Texts.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"

namespace eng {

LocalText::LocalText(std::string textId, std::vector<LocalText> values)
    : id(std::move(textId)), args(std::move(values)) {}

void Texts::Use(std::string language, core::Catalogue catalogue) {
  language_ = std::move(language);
  catalogue_ = std::move(catalogue);
}

std::string Texts::Say(const LocalText& text) const {
  const std::string_view words = catalogue_.Lookup(text.id);
  // Without arguments the words skip FillPlaces and come back exactly as looked up.
  if (text.args.empty()) return std::string(words);
  std::vector<std::string> places;
  places.reserve(text.args.size());
  // Arguments are rendered first, by this same function, so a nested text reaches its place
  // already in the current language.
  for (const LocalText& arg : text.args) places.push_back(Say(arg));
  return core::FillPlaces(words, places);
}

void RefreshTexts(Scene& scene) {
  for (GameObject* object : scene.ObjectsInCreationOrder())
    if (auto* label = object->GetComponent<UiLabel>(); label != nullptr && label->local)
      label->text = scene.services().texts.Say(*label->local);
}

}  // namespace eng
