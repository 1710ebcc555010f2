/*
 * Gives each object tag one shared spelling, so lookups such as FindWithTag and comparisons with
 * tag() name the same string at compile time.
 */
#pragma once
#include <string_view>

namespace core {

inline constexpr std::string_view kTagGM = "GM";
inline constexpr std::string_view kTagPlayer = "Player";
inline constexpr std::string_view kTagShip = "Ship";
inline constexpr std::string_view kTagMob = "Mob";
inline constexpr std::string_view kTagStar = "Star";
inline constexpr std::string_view kTagFinish = "Finish";
inline constexpr std::string_view kTagStarSound = "StarSound";

}  // namespace core
