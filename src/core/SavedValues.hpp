#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The ranges of the persistent values, as the game's own rules produce them (the values and their
// rules: state/SavedState.hpp). Every loader of saved state (the preference store, the cloud record,
// `save import`, `prefs set`) checks what it reads against them, so that a damaged or forged file
// cannot give the game a state it could never reach.
//
// A value that is not a finite number is always refused. Outside [floor, cap] a rule either refuses
// the value or clamps it into the range, per side (the README lists the table). What "refused" means
// is the loader's: the store drops the key (its default applies), a cloud record is refused whole.
enum class OutOfRange { kRefuse, kClamp };

struct ValueRule {
  double floor;
  double cap;
  OutOfRange below;
  OutOfRange above;
};

// Longest array of a cloud record that is accepted: the game's arrays have 5, 16 and 5 entries.
inline constexpr size_t kMaxSavedArrayLength = 64;

struct ValueVerdict {
  enum class Kind { kKeep, kClamped, kRefused };
  Kind kind = Kind::kKeep;
  double value = 0;    // the value to use (clamped, or as read)
  std::string reason;  // for a clamp or a refusal: "LightYear = -5 is below its floor 0"
};
// The value named `key` against its rule (none: any finite number is kept).
ValueVerdict JudgeValue(std::string_view key, double value, const std::optional<ValueRule>& rule);

// Shortest text that reads back as the same double ("nan", "inf" and "-inf" for the others).
std::string ExactText(double value);

}  // namespace core
