/*
 * Checks one saved number against an optional range and words the outcome, quoting numbers through
 * ExactText so that doubles differing only in their last digits stay distinct in the reason.
 */
#include "core/SavedValues.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace core {

std::string ExactText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[40];
  // Whole numbers as such ("3000000000", not "3e+09"); others with the fewest digits that read back
  // as the same double (printf and strtod, which every target's library has).
  if (std::fabs(value) < 1e16 && std::trunc(value) == value) {
    // Below 1e16 the cast to int64_t is exact; to_chars writes no terminator, so result.ptr marks
    // the end.
    const auto result = std::to_chars(text, text + sizeof text, static_cast<int64_t>(value));
    return std::string(text, result.ptr);
  }
  // 0.25 fails at one digit and stops at two; 17 digits suffice for any finite double.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

ValueVerdict JudgeValue(std::string_view key, double value, const std::optional<ValueRule>& rule) {
  ValueVerdict verdict;
  verdict.value = value;
  const std::string what = std::string(key) + " = " + ExactText(value);
  // Must precede the range test: NaN compares false with both bounds and would be reported as
  // above the cap.
  if (!std::isfinite(value)) {
    verdict.kind = ValueVerdict::Kind::kRefused;
    verdict.reason = what + " is not a finite number";
    return verdict;
  }
  if (!rule) return verdict;
  const bool low = value < rule->floor;
  if (!low && value <= rule->cap) return verdict;
  const double bound = low ? rule->floor : rule->cap;
  verdict.reason = what + " is " + (low ? "below its floor " : "above its cap ") + ExactText(bound);
  // A refusal leaves verdict.value as read, so callers must check kind first.
  if ((low ? rule->below : rule->above) == OutOfRange::kRefuse) {
    verdict.kind = ValueVerdict::Kind::kRefused;
  } else {
    verdict.kind = ValueVerdict::Kind::kClamped;
    verdict.value = bound;
    verdict.reason += ", taken as " + ExactText(bound);
  }
  return verdict;
}

}  // namespace core
