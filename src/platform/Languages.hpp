#pragma once
#include <array>
#include <string>
#include <string_view>

namespace eng {

class Texts;

// The languages the game shows: Korean, its own, and those with a catalogue in data/po.
inline constexpr std::array<std::string_view, 2> kLanguages{"ko", "en"};
bool IsLanguage(std::string_view language);

// The catalogue text built into the program for a language; empty for Korean and unknown ones.
std::string_view EmbeddedCatalogueText(std::string_view language);

// Shows the game's texts in `language` (one of kLanguages) from now on; labels already shown change at
// RefreshTexts.
void UseLanguage(Texts& texts, std::string_view language);

// The language the system asks for ("ko_KR.UTF-8" in LC_ALL, LC_MESSAGES or LANG → "ko"); empty when
// none is set or it is the plain "C"/"POSIX" locale.
std::string SystemLanguage();

}  // namespace eng
