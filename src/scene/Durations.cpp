/*
 * Turns a length in seconds into a translatable pattern plus its numbers as strings, using the
 * largest nonzero unit and the one below it.
 */
#include "scene/Durations.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace scene {

eng::LocalText DurationWords(double seconds) {
  // Rounding comes before the split: 59.6 becomes 60 and reads as 1 minute 0 seconds. Negative
  // input counts as 0.
  const auto whole = static_cast<int64_t>(std::llround(std::max(seconds, 0.0)));
  const int64_t days = whole / 86400, hours = whole % 86400 / 3600, minutes = whole % 3600 / 60, rest = whole % 60;
  if (days > 0) return {"{0}일 {1}시간", {std::to_string(days), std::to_string(hours)}};
  if (hours > 0) return {"{0}시간 {1}분", {std::to_string(hours), std::to_string(minutes)}};
  if (minutes > 0) return {"{0}분 {1}초", {std::to_string(minutes), std::to_string(rest)}};
  return {"{0}초", {std::to_string(rest)}};
}

}  // namespace scene
