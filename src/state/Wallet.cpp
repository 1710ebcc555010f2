/*
 * Applies gains and payments to the wallet's amounts. Gains are held within caps, but UseStones
 * and PayPowerStones subtract plainly, so callers must compare the amount first, as CanBuySuper
 * does for BuySuper.
 */
#include <cstdint>
#include <limits>

#include "core/Rules.hpp"
#include "state/GameState.hpp"

namespace state {

void Wallet::Earn(double amount) {
  core::AddMoney(Money, amount);
}

void Wallet::Pay(double amount) {
  core::SubtractMoney(Money, amount);
}

void Wallet::AddStones(int64_t count) {
  Stone = core::AddClamped(Stone, count, core::kStoneCap);
}

void Wallet::AddPowerStones(int64_t count) {
  PowerStone = core::AddClamped(PowerStone, count, core::kPowerStoneCap);
}

void Wallet::AddPowerStones(float count) {
  // The cast drops the fraction after the sum: 10 stones plus 2.5 gives 12.
  PowerStone = static_cast<int32_t>(
      core::Clampf(count + static_cast<float>(PowerStone), 0, static_cast<float>(core::kPowerStoneCap)));
}

void Wallet::AddKill() {
  AddKills(1);
}

void Wallet::AddKills(int64_t count) {
  KillStones = core::AddClamped(KillStones, count, std::numeric_limits<int32_t>::max());
}

void Wallet::UseStones(int32_t count) {
  Stone -= count;
}

void Wallet::PayPowerStones(int32_t count) {
  PowerStone -= count;
}

}  // namespace state
