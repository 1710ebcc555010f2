/*
 * Checks a language code against the known list, loads its built-in catalogue into the texts and
 * reads the system's choice from the environment.
 */
#include "platform/Languages.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/Catalogue.hpp"
#include "platform/Texts.hpp"

namespace eng {

bool IsLanguage(std::string_view language) {
  return std::find(kLanguages.begin(), kLanguages.end(), language) != kLanguages.end();
}

void UseLanguage(Texts& texts, std::string_view language) {
  const std::string file = "data/po/" + std::string(language) + ".po";
  texts.Use(std::string(language), core::Catalogue::Parse(EmbeddedCatalogueText(language), file));
}

std::string SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    // A plain locale ends the search with none, even when a later variable names a language.
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
    // Without a separator find_first_of gives npos and the whole value stays: "en" → "en".
    return std::string(locale.substr(0, locale.find_first_of("_.@")));
  }
  return {};
}

}  // namespace eng
