/*
 * Turns a free pool slot into a live meteor by activating it, overwriting what its last life left
 * behind, and letting MobSetting place it.
 */
#include "meteors/MeteorHandOut.hpp"

#include "meteors/MobMove.hpp"

namespace meteors {

eng::GameObject& HandOutMeteor(const Behaviours<MobMove>& copies, int index, eng::SpriteId sprite, core::Color tint,
                               const MeteorStats& stats) {
  MobMove& mob = Activate(copies, index);
  eng::GameObject& copy = mob.gameObject();
  if (auto* renderer = copy.GetComponent<eng::SpriteRenderer>()) {
    renderer->sprite = sprite;
    renderer->tint = tint;
  }
  mob.HPPoint = stats.hitPoints;
  mob.Speed = stats.speed;
  mob.MoneyAdd = stats.moneyAdd;
  mob.Defense = stats.defense;
  mob.MaxLY = stats.maxLY;
  mob.LifeTime = stats.lifeTime;
  mob.IceTime = 0;
  mob.Slow = 0;
  mob.Killed = false;
  mob.Using = true;
  mob.LastHitBy = {};
  // Must come last: MobSetting aims with the new Speed and multiplies the new HPPoint by the size
  // it draws.
  mob.MobSetting();
  return copy;
}

}  // namespace meteors
