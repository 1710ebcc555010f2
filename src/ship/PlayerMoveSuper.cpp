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
#include "state/ShopRules.hpp"

namespace {

// What a super row gives; its prices are its rule (state/ShopRules.hpp, kSuperRules by the same index).
struct SuperRow {
  // The field SuperSet writes this row's result to. A row's index also picks its entry in
  // SuperLevels, its labels and its kSuperRules prices, so the orders must match.
  float PlayerMove::*value;
  float valueStep;  // value = clamp(step × level, 0, cap), single precision
  // Penetration reaches its cap at level 20,000 (0.005 × 20,000 = 100, cut to 99.999), the warp at
  // level 384 (5 × 384 = 1920).
  float valueCap;
  bool warp;
};

using PM = PlayerMove;
const std::array<SuperRow, PlayerMove::kSupers> kSuperRows{{
    {&PM::SuperPowerA, 0.005f, 99.999f, false},
    {&PM::SuperPowerB, 0.005f, 99.999f, false},
    {&PM::SuperPowerC, 0.005f, 99.999f, false},
    {&PM::SuperPowerD, 0.005f, 99.999f, false},
    {&PM::SuperPowerE, 5, 1920, true},
}};

}  // namespace

// Recomputes every value from its level instead of adding to it, so running it again changes
// nothing; it has to run after a level changes for the values and labels to follow.
void PlayerMove::SuperSet() {
  const size_t rows = std::min(State().levels.SuperLevels.size(), kSuperRows.size());
  for (size_t i = 0; i < rows; ++i) {
    const SuperRow& row = kSuperRows[i];
    // Levels only rise; a negative one can only come from a damaged record.
    const int32_t level = State().levels.SuperLevels[i] = std::max(State().levels.SuperLevels[i], 0);
    // Level 300 of A gives 0.005 × 300 = 1.5, which the label below shows as 1,500.
    const float value = core::Clampf(row.valueStep * static_cast<float>(level), 0, row.valueCap);
    this->*row.value = value;

    if (i < Super_Levels.size()) ship::SetText(Super_Levels[i], {"- 레벨 : {0}", {core::Digits(level)}});
    // The label uses the higher cap: from level 4,997 of A it shows 100,020,000,000 or more, while
    // BuySuper takes 100,000,000,000.
    if (i < Super_Moneys.size())
      ship::SetText(Super_Moneys[i],
                    {"비용 : {0}원\n파워스톤 {1}개",
                     {core::FormatPattern(state::SuperPrice(i, level, state::kSuperLabelCap), "#,##0"),
                      core::FormatPattern(state::SuperStones(i, level), "#,##0")}});
    if (i < Super_Abouts.size())
      ship::SetText(Super_Abouts[i], row.warp
                                         ? eng::LocalText{"- 최대 {0}광년", {core::FormatPattern(value, "#,##0.00")}}
                                         : eng::LocalText{"- 관통력 {0}", {core::FormatPattern(value * 1000, "#,##0")}});
  }
  // The warp is the last row, so its button appears from level 1 of E; with fewer levels than rows
  // it is left as it was.
  if (State().levels.SuperLevels.size() >= kSuperRows.size())
    ship::SetShown(Skill_Warp, State().levels.SuperLevels[kSuperRows.size() - 1] >= 1);
}

bool PlayerMove::CanBuySuper(ship::SuperLetter letter) const {
  const auto i = static_cast<size_t>(letter.index);
  const state::GameState& game = State();
  // A level at the integer maximum can't be bought, as BuySuper's increment would overflow.
  if (i >= game.levels.SuperLevels.size() || i >= kSuperRows.size() ||
      game.levels.SuperLevels[i] == std::numeric_limits<int32_t>::max())
    return false;
  return game.wallet.Money >= state::SuperPrice(i, game.levels.SuperLevels[i], state::kSuperBuyingCap) &&
         game.wallet.PowerStone >= static_cast<int32_t>(state::SuperStones(i, game.levels.SuperLevels[i]));
}

void PlayerMove::BuySuper(ship::SuperLetter letter) {
  if (CanBuySuper(letter)) {
    const auto i = static_cast<size_t>(letter.index);
    state::GameState& game = State();
    // Both payments are worked out from the level before the increment. At level 4 of A that is
    // 160,000,000 and 1 power stone; raising the level first would charge 180,000,000 and 2.
    game.wallet.Pay(state::SuperPrice(i, game.levels.SuperLevels[i], state::kSuperBuyingCap));
    game.wallet.PayPowerStones(static_cast<int32_t>(state::SuperStones(i, game.levels.SuperLevels[i])));
    ++State().levels.SuperLevels[i];
  }
  // Runs after a refused purchase too, which just redraws the same values.
  SuperSet();
}
