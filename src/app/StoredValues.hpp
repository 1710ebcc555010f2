#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrefStore.hpp"

namespace app {

// The check of the preference store's values against the game's ranges (core/SavedValues.hpp), for
// the store the game loads and for `prefs set`: a value is kept, clamped into its range, or refused
// (none). Numbers are checked by their value; the money's text by the number it reads as (a text that
// reads as no number is refused). `note` names the key and the value whenever it is not kept as is.
std::optional<eng::PrefStore::Value> CheckStoredValue(std::string_view key, const eng::PrefStore::Value& value,
                                                      std::string& note);

}  // namespace app
