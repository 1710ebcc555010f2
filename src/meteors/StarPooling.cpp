/*
 * Launches falling stars from a fixed set of copies. MakeStar takes a free copy, sets its values
 * from the tables for its kind and level, stops it and gives it a new starting place; StarMove
 * then flies it and frees it.
 */
#include "meteors/StarPooling.hpp"

#include "meteors/Motion.hpp"
#include "platform/Physics.hpp"
#include "meteors/PoolSlots.hpp"
#include "meteors/StarMove.hpp"

namespace {

constexpr float kLifeTime = 30;

}  // namespace

void StarPooling::OnCreate() {
  copies_ = meteors::FillPool<StarMove>(gameObject(), Star, Pool, Stars, "StarPooling");
}

int StarPooling::StarFind() const {
  return meteors::FindFree(copies_);
}

void StarPooling::MakeStar(int32_t Num, int32_t Lev) {
  // Num must fit all five tables, or no star is made.
  if (!meteors::IndexFits(Num, Star_Spa, Star_Spb, Star_Mya, Star_Myb, Star_Max)) return;
  const int index = StarFind();
  if (index < 0) return;
  StarMove& star = meteors::Activate(copies_, index);
  const auto kind = static_cast<size_t>(Num);
  const auto level = static_cast<float>(Lev);
  // Linear in the level: Star_Spa 3 and Star_Spb 0.5 at level 4 give speed 5.
  star.Speed = Star_Spa[kind] + Star_Spb[kind] * level;
  star.MoneyAdd = Star_Mya[kind] + Star_Myb[kind] * level;
  star.MaxLY = Star_Max[kind];
  star.LifeTime = kLifeTime;
  star.Using = true;
  // A star sets off only from rest, so it must not keep the velocity of its previous flight.
  meteors::SetVelocity(star.gameObject().GetComponent<eng::Body>(), {});
  star.StarSetting();
}
