/*
 * Checks a stored preference by reducing it to a double, whatever its type, letting the game
 * state's rules judge that number, and turning the verdict back into a value of the type that came
 * in. Texts that stand for no number skip the rules.
 */
#include "app/StoredValues.hpp"

#include <cmath>

#include "core/NumberText.hpp"
#include "state/SavedState.hpp"

namespace app {

std::optional<eng::PrefStore::Value> CheckStoredValue(std::string_view key, const eng::PrefStore::Value& value,
                                                      std::string& note) {
  double number = 0;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    number = *i;
  } else if (const auto* f = std::get_if<float>(&value)) {
    number = *f;
  } else if (state::StoredAsText(key)) {
    const std::optional<double> parsed = core::ParseNumber(std::get<std::string>(value));
    if (!parsed) {
      note = std::string(key) + " = \"" + std::get<std::string>(value) +
             "\" is not a number, refused (the default applies)";
      return std::nullopt;
    }
    number = *parsed;
  } else {
    return value;  // other texts carry no number
  }
  const core::ValueVerdict verdict = state::CheckSavedValue(key, number);
  switch (verdict.kind) {
    case core::ValueVerdict::Kind::kKeep:
      // The original goes back, not the parsed number, so a kept text retains its exact spelling.
      return value;
    case core::ValueVerdict::Kind::kRefused:
      note = verdict.reason + ", refused (the default applies)";
      return std::nullopt;
    case core::ValueVerdict::Kind::kClamped:
      note = verdict.reason;
      break;
  }
  // `verdict.value` is a double; it is converted back so that an int stays an int and a text stays
  // a text.
  if (std::holds_alternative<int32_t>(value)) return eng::PrefStore::Value(static_cast<int32_t>(verdict.value));
  if (std::holds_alternative<float>(value)) return eng::PrefStore::Value(static_cast<float>(verdict.value));
  return eng::PrefStore::Value(core::GeneralText(verdict.value));
}

}  // namespace app
