#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Catalogue.hpp"

namespace eng {

class Scene;

// A text in the game's own words (its Korean form, with numbered places) and what fills its places.
// Where it is shown it reads in the player's language. A place holds a text too: a number, which reads
// the same in every language, or the game's words again (an add-on's name in an unlock rule). A plain
// string converts to a text with no places.
struct LocalText {
  std::string id;
  std::vector<LocalText> args;

  LocalText() = default;
  LocalText(std::string textId, std::vector<LocalText> values = {});
  LocalText(std::string_view textId) : id(textId) {}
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
