// Super upgrades: penetration of four weapon groups (A to D) and the warp's range (E).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "ship/PlayerMove.hpp"
#include "ship/ShipUi.hpp"

namespace {

// A purchase never takes more than this, while the label shows prices up to the money cap.
constexpr double kBuyingCap = 100'000'000'000;
constexpr double kLabelCap = 500'000'000'000;
constexpr double kFirstPrice = 100'000'000;
constexpr float kStoneCap = 5000;

struct SuperRow {
  float PlayerMove::*value;
  float valueStep;     // value = clamp(step × level, 0, cap), single precision
  float valueCap;
  double priceStep;    // money = min(step × (level − 1) + 100,000,000, cap), double
  float stoneDivisor;  // stones = min(⌊level ÷ divisor⌋ + 1, 5000), single precision
  bool warp;
};

using PM = PlayerMove;
const std::array<SuperRow, PlayerMove::kSupers> kSuperRows{{
    {&PM::SuperPowerA, 0.005f, 99.999f, 20'000'000, 5, false},
    {&PM::SuperPowerB, 0.005f, 99.999f, 20'000'000, 5, false},
    {&PM::SuperPowerC, 0.005f, 99.999f, 20'000'000, 5, false},
    {&PM::SuperPowerD, 0.005f, 99.999f, 20'000'000, 5, false},
    {&PM::SuperPowerE, 5, 1920, 10'000'000, 20, true},
}};

double MoneyPrice(const SuperRow& row, int32_t level, double cap) {
  return std::min(row.priceStep * (static_cast<double>(level) - 1) + kFirstPrice, cap);
}
float StonePrice(const SuperRow& row, int32_t level) {
  return std::min(std::floor(static_cast<float>(level) / row.stoneDivisor) + 1, kStoneCap);
}

}  // namespace

void PlayerMove::SuperSet() {
  const size_t rows = std::min(State().levels.SuperLevels.size(), kSuperRows.size());
  for (size_t i = 0; i < rows; ++i) {
    const SuperRow& row = kSuperRows[i];
    // Levels only rise; a negative one can only come from a damaged record.
    const int32_t level = State().levels.SuperLevels[i] = std::max(State().levels.SuperLevels[i], 0);
    const float value = core::Clampf(row.valueStep * static_cast<float>(level), 0, row.valueCap);
    this->*row.value = value;

    if (i < Super_Levels.size()) ship::SetText(Super_Levels[i], {"- 레벨 : {0}", {core::Digits(level)}});
    if (i < Super_Moneys.size())
      ship::SetText(Super_Moneys[i], {"비용 : {0}원\n파워스톤 {1}개",
                                      {core::FormatPattern(MoneyPrice(row, level, kLabelCap), "#,##0"),
                                       core::FormatPattern(StonePrice(row, level), "#,##0")}});
    if (i < Super_Abouts.size())
      ship::SetText(Super_Abouts[i], row.warp
                                         ? eng::LocalText{"- 최대 {0}광년", {core::FormatPattern(value, "#,##0.00")}}
                                         : eng::LocalText{"- 관통력 {0}", {core::FormatPattern(value * 1000, "#,##0")}});
  }
  if (State().levels.SuperLevels.size() >= kSuperRows.size())
    ship::SetShown(Skill_Warp, State().levels.SuperLevels[kSuperRows.size() - 1] >= 1);
}

bool PlayerMove::CanBuySuper(ship::SuperLetter letter) const {
  const auto i = static_cast<size_t>(letter.index);
  if (i >= State().levels.SuperLevels.size() || i >= kSuperRows.size() ||
      State().levels.SuperLevels[i] == std::numeric_limits<int32_t>::max())
    return false;
  return State().wallet.Money >= MoneyPrice(kSuperRows[i], State().levels.SuperLevels[i], kBuyingCap) &&
         State().wallet.PowerStone >=
             static_cast<int32_t>(StonePrice(kSuperRows[i], State().levels.SuperLevels[i]));
}

void PlayerMove::BuySuper(ship::SuperLetter letter) {
  if (CanBuySuper(letter)) {
    const auto i = static_cast<size_t>(letter.index);
    state::GameState& game = State();
    game.wallet.Pay(MoneyPrice(kSuperRows[i], game.levels.SuperLevels[i], kBuyingCap));
    game.wallet.PayPowerStones(static_cast<int32_t>(StonePrice(kSuperRows[i], game.levels.SuperLevels[i])));
    ++State().levels.SuperLevels[i];
  }
  SuperSet();
}
