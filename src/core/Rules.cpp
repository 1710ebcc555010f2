#include "core/Rules.hpp"

#include <algorithm>
#include <cmath>

namespace core {

float DamageFactor(float defense, float super) {
  return Clampf(defense + super, 0.0f, 1.0f);
}

void ApplyDamage(double& hp, double power, float defense, float super) {
  hp = hp - power * static_cast<double>(DamageFactor(defense, super));
}

// The rule reads clamp(half, 1, half); with lo above hi once half < 1, what it means is the larger of the
// two.
float EffectSize(float size) {
  return std::max(1.0f, size * 0.5f);
}

// Written out rather than left to the current rounding mode.
double RoundHalfEven(double amount) {
  const double below = std::floor(amount);
  const double fraction = amount - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

void AddMoney(double& money, double amount) {
  money = std::min(money + amount, kMoneyCap);
}
void SubtractMoney(double& money, double amount) {
  money = std::max(money - amount, 0.0);
}

int32_t AddClamped(int32_t value, int64_t amount, int32_t cap) {
  // Both bounds are compared before adding, so no sum can overflow.
  if (amount >= int64_t{cap} - value) return cap;
  if (amount <= -int64_t{value}) return 0;
  return static_cast<int32_t>(value + amount);
}

float Clampf(float x, float lo, float hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

bool CountDown(float& cur, float max, float dt) {
  if (cur > 0) {
    cur -= dt;
    return false;
  }
  cur = max;
  return true;
}

}  // namespace core
