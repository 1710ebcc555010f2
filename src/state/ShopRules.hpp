#pragma once
// The shop's purchase rules: the price of every level in money and power stones, how far a row goes
// and which level of which row opens it. The shop (ship/PlayerMoveShop.cpp, PlayerMoveSuper.cpp) buys
// by them, the saved levels are capped by them (state/SavedState.hpp) and the autoplayer forecasts
// with them (app/autoplay/UpgradeModel.cpp).
#include <array>
#include <cstddef>
#include <cstdint>

#include "state/GameState.hpp"

namespace state {

// Money prices: ⌊base^level × multiplier⌋ in double, capped, unless the row has a rule of its own.
struct Price {
  double base = 1;
  double multiplier = 0;
  double cap = 0;
  double (*special)(int32_t level) = nullptr;
  double At(int32_t level) const;
};

inline constexpr int kOpenedByBasic = -1;

// An add-on's row, by the add-on's index (A = 0 … P = 15).
struct AddonRule {
  int opener;  // the add-on (index) whose level opens this row, or kOpenedByBasic
  int32_t unlockLevel;
  int32_t maxLevel;
  Price price;
  int32_t stones;  // power stones per level
};
extern const std::array<AddonRule, kAddons> kAddonRules;

// The basic weapon: no highest level below the counter's own, no power stones.
double BasicPrice(int32_t level);

int32_t OpenerLevel(const Levels& levels, const AddonRule& rule);
bool Unlocked(const Levels& levels, const AddonRule& rule);

// A super upgrade's price: money min(step × (level − 1) + 100,000,000, cap) in double, power stones
// min(⌊level ÷ divisor⌋ + 1, 5000) in single precision.
struct SuperRule {
  double priceStep;
  float stoneDivisor;
};
extern const std::array<SuperRule, kSupers> kSuperRules;
inline constexpr double kSuperBuyingCap = 100'000'000'000;  // a purchase never takes more
inline constexpr double kSuperLabelCap = 500'000'000'000;   // the label shows prices up to the money cap
double SuperPrice(size_t index, int32_t level, double cap);
float SuperStones(size_t index, int32_t level);

}  // namespace state
