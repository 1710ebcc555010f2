#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Catalogue.hpp"

namespace eng {

class Scene;

// A text in the game's own words (its Korean form, with numbered places) and the values for its
// places. Where it is shown it reads in the player's language; a plain string converts to a text
// with no values.
struct LocalText {
  std::string id;
  std::vector<std::string> args;

  LocalText() = default;
  LocalText(std::string textId, std::vector<std::string> values = {})
      : id(std::move(textId)), args(std::move(values)) {}
  LocalText(const char* textId) : id(textId) {}
  bool operator==(const LocalText&) const = default;
};

// The language the game's texts are shown in. Korean, the game's own, needs no catalogue.
class Texts {
 public:
  static constexpr std::string_view kKorean = "ko";

  // Switches to `language` with its catalogue (an empty one for Korean).
  void Use(std::string language, core::Catalogue catalogue);
  const std::string& language() const { return language_; }
  const core::Catalogue& catalogue() const { return catalogue_; }

  // The text in the current language, its places filled.
  std::string Say(const LocalText& text) const;

 private:
  std::string language_{kKorean};
  core::Catalogue catalogue_;
};

// Shows every label of the scene whose text is a LocalText again in the scene's current language
// (after Texts::Use); plain labels keep their text.
void RefreshTexts(Scene& scene);

}  // namespace eng
