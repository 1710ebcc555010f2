/*
 * Hands out giant meteors from copies made once on creation. A request picks a free copy, passes
 * on the end handler, and leaves the copy in lastMade_ for the caller.
 */
#include "meteors/KingPool.hpp"

#include "meteors/MeteorHandOut.hpp"
#include "meteors/MobMove.hpp"

namespace {

constexpr float kLifeTime = 500;

}  // namespace

void KingPool::OnCreate() {
  copies_ = meteors::FillPool<MobMove>(gameObject(), Mob, Pool, Mobs, "KingPool");
}

int KingPool::MobFind() const {
  return meteors::FindFree(copies_);
}

void KingPool::MakeMob(int32_t Num, int32_t Lev) {
  // Cleared before any early return, so a failed request cannot leave the previous giant in
  // LastMade.
  lastMade_.Reset();
  if (!meteors::IndexFits(Num, Mob_Img, Mob_HPa, Mob_Spa, Mob_Mya, Mob_Dfa, Mob_Max) ||
      !meteors::IndexFits(Lev, Mob_Clr)) {
    return;
  }
  const int index = MobFind();
  if (index < 0) return;
  const auto kind = static_cast<size_t>(Num);
  const meteors::MeteorStats stats{Mob_HPa[kind], Mob_Spa[kind], Mob_Mya[kind], Mob_Dfa[kind], Mob_Max[kind], kLifeTime};
  // Passed on at every hand-out, so a handler set after OnCreate still reaches the copies.
  if (MobMove* giant = copies_[static_cast<size_t>(index)].Get()) giant->OnGiantEnd = OnGiantEnd;
  lastMade_ = &meteors::HandOutMeteor(copies_, index, Mob_Img[kind], Mob_Clr[static_cast<size_t>(Lev)], stats);
}
