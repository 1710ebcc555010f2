#pragma once
#include <cstdint>
#include "core/Vec3.hpp"

namespace core {

inline constexpr double kMoneyCap = 500'000'000'000.0;
inline constexpr int32_t kPowerStoneCap = 2'000'000'000;
inline constexpr int32_t kStoneCap = 2'000'000'000;

// The damage rule: hp −= power × clamp(defense + super, 0, 1); the sum and the clamp in single
// precision, the product and the subtraction in double.
void ApplyDamage(double& hp, double power, float defense, float super);
// The factor of the damage rule: clamp(defense + super, 0, 1) in single precision.
float DamageFactor(float defense, float super);

// Effect size of an object: clamp(size × 0.5, 1, size × 0.5), single precision.
float EffectSize(float size);

// A velocity counts as zero when its squared length is below 1e-10 (single precision).
inline bool IsZeroVelocity(Vec3 v) { return v.SqrMagnitude() < 9.9999994e-11f; }

// Nearest whole number, halves to even (2.5 → 2, 3.5 → 4).
double RoundHalfEven(double amount);
// Money gains are capped at kMoneyCap, losses floored at 0.
void AddMoney(double& money, double amount);
void SubtractMoney(double& money, double amount);
// 32-bit counts clamped to [0, cap] after adding, computed without overflow.
int32_t AddClamped(int32_t value, int64_t amount, int32_t cap);

float Clampf(float x, float lo, float hi);

// A countdown timer with its Max partner: while cur > 0 it runs down by dt and nothing happens;
// once at or below 0 it is reloaded from max and the call returns true (the timer acts).
bool CountDown(float& cur, float max, float dt);

}  // namespace core
