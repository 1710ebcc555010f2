/*
 * Hands out ordinary meteors from copies made once on creation. A request checks its kind and
 * level against the tables, takes a free copy, and computes level-dependent stats for
 * HandOutMeteor to apply.
 */
#include "meteors/MobPooling.hpp"

#include <algorithm>
#include <cmath>

#include "meteors/MeteorHandOut.hpp"
#include "meteors/MobMove.hpp"

namespace {

constexpr float kLifeTime = 30;

// Kind 0 grows by a triangular number of steps per level and doubles up every second level from 4 on.
double HitPoints(double base, double growth, int32_t kind, int32_t level) {
  if (kind != 0) return base + growth * level;
  // With base 10 and growth 2, level 3 gives 22 * 1 = 22, and level 4 gives 30 * 2 = 60.
  return (base + growth * level * (level + 1) * 0.5) * std::max(std::floor(level * 0.5), 1.0);
}

}  // namespace

void MobPooling::OnCreate() {
  copies_ = meteors::FillPool<MobMove>(gameObject(), Mob, Pool, Mobs, "MobPooling");
}

int MobPooling::MobFind() const {
  return meteors::FindFree(copies_);
}

void MobPooling::MakeMob(int32_t Num, int32_t Lev) {
  if (!meteors::IndexFits(Num, Mob_Img, Mob_HPa, Mob_HPb, Mob_Spa, Mob_Spb, Mob_Mya, Mob_Myb, Mob_Dfa, Mob_Dfb,
                          Mob_Max) ||
      !meteors::IndexFits(Lev, Mob_Clr)) {
    return;
  }
  const int index = MobFind();
  // With no free copy the request is dropped; the pool does not grow.
  if (index < 0) return;
  const auto kind = static_cast<size_t>(Num);
  const auto level = static_cast<float>(Lev);
  // Speed, money and defense grow linearly, so level 0 gives the plain base values; Mob_Max
  // ignores the level.
  const meteors::MeteorStats stats{
      HitPoints(Mob_HPa[kind], Mob_HPb[kind], Num, Lev),
      Mob_Spa[kind] + Mob_Spb[kind] * level,
      Mob_Mya[kind] + Mob_Myb[kind] * level,
      Mob_Dfa[kind] + Mob_Dfb[kind] * level,
      Mob_Max[kind],
      kLifeTime,
  };
  meteors::HandOutMeteor(copies_, index, Mob_Img[kind], Mob_Clr[static_cast<size_t>(Lev)], stats);
}
