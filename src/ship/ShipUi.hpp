#pragma once
#include <string>
#include <utility>

#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

// Writes to the ship's labels and panels. A reference the scene left unset (a label a small scene does
// not build) is skipped, so every refresh can run on any scene.
namespace ship {

inline void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Shows the game's words (in the player's language) on a label.
inline void SetText(const eng::Ref<eng::UiLabel>& label, eng::LocalText text) {
  if (label) label->Say(std::move(text));
}

// The same for a label refreshed every step: the words are built only when the values changed.
template <class Make, class... Values>
void SetTextOf(const eng::Ref<eng::UiLabel>& label, const Make& make, Values... values) {
  if (eng::UiLabel* shown = label.Get()) shown->SayOf(make, values...);
}

}  // namespace ship
