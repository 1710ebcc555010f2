#include "state/ShopRules.hpp"

#include <algorithm>
#include <cmath>

namespace state {

namespace {

// Three bases are the single-precision numbers widened, which is what makes add-on E's level 1 cost 194
// and not 195.
constexpr double kB12 = static_cast<double>(1.2f);
constexpr double kB125 = 1.25;
constexpr double kB13 = static_cast<double>(1.3f);
constexpr double kB135 = static_cast<double>(1.35f);
constexpr double kPriceCap = 300'000'000;

// Add-on P's price, in single precision; every value it takes is a whole number a float holds.
double BarrierBoosterPrice(int32_t level) {
  return static_cast<double>(
      std::min(15'000'000.0f * static_cast<float>(level) + 10'000'000.0f, 500'000'000.0f));
}

constexpr double kSuperFirstPrice = 100'000'000;
constexpr float kSuperStoneCap = 5000;

const Price kBasicPrice{kB12, 50.0, kPriceCap};

}  // namespace

double Price::At(int32_t level) const {
  if (special != nullptr) return special(level);
  return std::min(std::floor(std::pow(base, static_cast<double>(level)) * multiplier), cap);
}

// clang-format off
const std::array<AddonRule, kAddons> kAddonRules{{
  {kOpenedByBasic, 10, 5000, Price{kB125, 70.0, kPriceCap},  0},  // A
  {kOpenedByBasic, 30, 5000, Price{kB125, 90.0, kPriceCap},  0},  // B
  {kOpenedByBasic, 40, 5000, Price{kB125, 110.0, kPriceCap}, 0},  // C
  {kOpenedByBasic, 50, 5000, Price{kB125, 130.0, kPriceCap}, 0},  // D
  {0,  35, 5000, Price{kB13, 150.0, kPriceCap}, 0},               // E, opened by A
  {1,  35, 5000, Price{kB13, 170.0, kPriceCap}, 0},               // F
  {2,  35, 5000, Price{kB13, 190.0, kPriceCap}, 0},               // G
  {3,  35, 5000, Price{kB13, 210.0, kPriceCap}, 0},               // H
  {4,  30, 5000, Price{kB13, 230.0, kPriceCap}, 0},               // I
  {5,  30, 5000, Price{kB13, 250.0, kPriceCap}, 0},               // J
  {6,  40, 5000, Price{kB13, 270.0, kPriceCap}, 0},               // K
  {7,  50, 5000, Price{kB13, 290.0, kPriceCap}, 0},               // L
  {8,  60, 500,  Price{kB135, 300.0, 600'000'000.0}, 1},          // M
  {9,  60, 5000, Price{kB135, 300.0, kPriceCap}, 1},              // N
  {10, 60, 5000, Price{kB135, 300.0, kPriceCap}, 1},              // O
  {11, 60, 50,   Price{.special = BarrierBoosterPrice}, 2},       // P
}};
const std::array<SuperRule, kSupers> kSuperRules{{
  {20'000'000, 5}, {20'000'000, 5}, {20'000'000, 5}, {20'000'000, 5},  // A … D: penetration
  {10'000'000, 20},                                                    // E: the warp's range
}};
// clang-format on

double BasicPrice(int32_t level) {
  return kBasicPrice.At(level);
}

int32_t OpenerLevel(const Levels& levels, const AddonRule& rule) {
  return rule.opener == kOpenedByBasic ? levels.BasicLevel
                                       : levels.AddonLev[static_cast<size_t>(rule.opener)];
}

bool Unlocked(const Levels& levels, const AddonRule& rule) {
  return OpenerLevel(levels, rule) >= rule.unlockLevel;
}

double SuperPrice(size_t index, int32_t level, double cap) {
  return std::min(kSuperRules[index].priceStep * (static_cast<double>(level) - 1) + kSuperFirstPrice, cap);
}

float SuperStones(size_t index, int32_t level) {
  return std::min(std::floor(static_cast<float>(level) / kSuperRules[index].stoneDivisor) + 1,
                  kSuperStoneCap);
}

}  // namespace state
