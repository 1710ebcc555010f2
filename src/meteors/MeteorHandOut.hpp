#pragma once
#include "core/Color.hpp"
#include "meteors/PoolSlots.hpp"
#include "platform/Render.hpp"

class MobMove;

// Setting up a meteor that a pool hands out; shared by the ordinary and the giant-meteor pools.
namespace meteors {

struct MeteorStats {
  double hitPoints;  // per unit of size; MobSetting multiplies by the size it draws
  float speed;
  float moneyAdd;
  float defense;
  float maxLY;
  float lifeTime;
};

// Activates the copy in slot `index` (a free one), gives it its picture, tint and stats and a fresh
// life (not killed, no freeze, no slow), then places it with MobSetting. Returns the copy.
eng::GameObject& HandOutMeteor(const Behaviours<MobMove>& copies, int index, eng::SpriteId sprite, core::Color tint,
                               const MeteorStats& stats);

}  // namespace meteors
