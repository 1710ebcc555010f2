#include "core/SavedValues.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/Rules.hpp"

namespace core {
namespace {

using enum OutOfRange;

constexpr double kIntMax = std::numeric_limits<int32_t>::max();
// Moving out at the fast rate adds 0.1 light-years a step, which single precision stops adding at 2^21.
constexpr double kMaxLightYear = 2'097'152.0;
// A cooldown counts down to 0 and acts; it may end a step below 0. No scene timer is near the cap.
constexpr double kTimerFloor = -1.0;
constexpr double kTimerCap = 1'000'000.0;
constexpr double kBoosterSeconds = 120.0;  // the booster reward sets BurnTime to this

constexpr ValueRule kTimer{kTimerFloor, kTimerCap, kClamp, kClamp};
constexpr ValueRule kCount{0, kIntMax, kRefuse, kClamp};

struct Named {
  std::string_view name;
  ValueRule rule;
};

constexpr std::array<Named, 14> kRules{{
    {"LightYear", {0, kMaxLightYear, kRefuse, kClamp}},
    {"BestLightYear", {0, kMaxLightYear, kRefuse, kClamp}},
    {"EarthCoolCur", kTimer},
    {"StarCur", kTimer},
    {"BigBang_CoolCur", kTimer},
    {"Barrier_CoolCur", kTimer},
    {"BurnTime", {kTimerFloor, kBoosterSeconds, kClamp, kClamp}},
    {"NewPlayer", {0, 1, kClamp, kClamp}},
    {"FBShare", {0, 1, kClamp, kClamp}},
    // "SMoney" is the store's text of the money, "Money" the record's double and the store's older int.
    {"SMoney", {0, kMoneyCap, kRefuse, kClamp}},
    {"Money", {0, kMoneyCap, kRefuse, kClamp}},
    {"PowerStone", {0, kPowerStoneCap, kRefuse, kClamp}},
    {"Stone", {0, kStoneCap, kRefuse, kClamp}},
    {"KillStones", kCount},
}};

// Add-on maxima by index: 5000, M 500, P 50. The shop's refresh cuts a level into its range too.
constexpr size_t kAddonCount = 16;
double AddonMaximum(size_t index) {
  if (index == 12) return 500;
  if (index == 15) return 50;
  return 5000;
}

// "AddonLev12" → 12 for the prefix "AddonLev"; none unless the rest is plain decimal digits.
std::optional<size_t> IndexAfter(std::string_view key, std::string_view prefix) {
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return index;
}

}  // namespace

std::optional<ValueRule> SavedValueRule(std::string_view key) {
  for (const Named& named : kRules)
    if (named.name == key) return named.rule;
  if (key == "BasicLevel") return kCount;
  if (auto i = IndexAfter(key, "AddonLev"); i && *i < kAddonCount) return ValueRule{0, AddonMaximum(*i), kClamp, kClamp};
  if (auto i = IndexAfter(key, "SuperLevels"); i && *i < kMaxSavedArrayLength) return kCount;
  if (auto i = IndexAfter(key, "QuestCoolCur"); i && *i < kMaxSavedArrayLength) return kTimer;
  return std::nullopt;
}

std::string ExactText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[40];
  // Whole numbers as such ("3000000000", not "3e+09"); others with the fewest digits that read back
  // as the same double (printf and strtod, which every target's library has).
  if (std::fabs(value) < 1e16 && std::trunc(value) == value) {
    const auto result = std::to_chars(text, text + sizeof text, static_cast<int64_t>(value));
    return std::string(text, result.ptr);
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

ValueVerdict CheckSavedValue(std::string_view key, double value) {
  ValueVerdict verdict;
  verdict.value = value;
  const std::string what = std::string(key) + " = " + ExactText(value);
  if (!std::isfinite(value)) {
    verdict.kind = ValueVerdict::Kind::kRefused;
    verdict.reason = what + " is not a finite number";
    return verdict;
  }
  const std::optional<ValueRule> rule = SavedValueRule(key);
  if (!rule) return verdict;
  const bool low = value < rule->floor;
  if (!low && value <= rule->cap) return verdict;
  const double bound = low ? rule->floor : rule->cap;
  verdict.reason = what + " is " + (low ? "below its floor " : "above its cap ") + ExactText(bound);
  if ((low ? rule->below : rule->above) == kRefuse) {
    verdict.kind = ValueVerdict::Kind::kRefused;
  } else {
    verdict.kind = ValueVerdict::Kind::kClamped;
    verdict.value = bound;
    verdict.reason += ", taken as " + ExactText(bound);
  }
  return verdict;
}

}  // namespace core
