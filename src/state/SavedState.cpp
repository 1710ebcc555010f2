/*
 * Turns a name from the store or a cloud record into the range its number must lie in.
 * SavedValueRule walks kSavedValues, has IndexAfter split an array's key, and gets the entry's
 * rule from RuleOf; CheckSavedValue passes the result to core::JudgeValue. EntryName builds the
 * keys that IndexAfter takes apart, so the two must keep one format.
 */
#include "state/SavedState.hpp"

#include <charconv>

#include "state/ShopRules.hpp"

namespace state {

namespace {

// "AddonLev12" → 12 for the prefix "AddonLev"; none unless the rest is plain decimal digits.
std::optional<size_t> IndexAfter(std::string_view key, std::string_view prefix) {
  if (prefix.empty() || key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix)
    return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  // "AddonLev07" is refused and "AddonLev0" accepted, so each entry has just the one name
  // EntryName gives it.
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Parsing stops at the first character that is no digit, so "12x" ends early and is refused, as
  // is a number too large for size_t.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return index;
}

bool IsArray(const SavedValue& value) {
  return std::visit(
      [](auto field) {
        return kIsArray<std::remove_reference_t<decltype(field(std::declval<GameState&>()))>>;
      },
      value.member);
}

}  // namespace

// The index isn't checked here: it must be below kAddons, which SavedValueRule ensures through
// ruledEntries.
double AddonLevelCap(size_t index) {
  return kAddonRules[index].maxLevel;
}

std::string EntryName(std::string_view name, std::optional<size_t> index) {
  std::string text(name);
  if (index) text += std::to_string(*index);
  return text;
}

core::ValueRule RuleOf(const SavedValue& value, std::optional<size_t> index) {
  core::ValueRule rule = value.rule;
  if (index && value.capOf != nullptr) rule.cap = value.capOf(*index);
  return rule;
}

// "AddonLev12" gets add-on M's cap of 500, while "AddonLev16" is past the 16 ruled entries and
// gets none. The test for an empty key matters because MoveCode's names are empty and would match
// it.
std::optional<core::ValueRule> SavedValueRule(std::string_view key) {
  for (const SavedValue& value : kSavedValues) {
    if (IsArray(value)) {
      for (std::string_view name : {value.storeKey, value.recordMember})
        if (auto i = IndexAfter(key, name); i && *i < value.ruledEntries) return RuleOf(value, i);
    } else if (!key.empty() &&
               (key == value.storeKey || key == value.recordMember || key == value.formerIntKey)) {
      return value.rule;
    }
  }
  return std::nullopt;
}

core::ValueVerdict CheckSavedValue(std::string_view key, double value) {
  return core::JudgeValue(key, value, SavedValueRule(key));
}

// Just the store key counts: "SMoney" is text, but "Money", its older integer form, is not.
bool StoredAsText(std::string_view key) {
  for (const SavedValue& value : kSavedValues)
    if (!key.empty() && key == value.storeKey) return std::holds_alternative<Field<double>>(value.member);
  return false;
}

}  // namespace state
