#pragma once
#include <string_view>
#include <vector>

#include "platform/Physics.hpp"
#include "platform/Ref.hpp"

class MobMove;
namespace eng {
class Scene;
}

// What the laser and the shotgun share: the set of meteors inside their trigger area (no
// duplicates) and the tick that hits them.
namespace area {

using Tracked = std::vector<eng::Ref<eng::GameObject>>;

// The meteor behind a trigger callback's other collider, when it carries the tag "Mob".
MobMove* MeteorOf(eng::Collider& other);
bool IsTracked(const Tracked& tracked, const eng::GameObject& object);
// Appends the object unless it is tracked already; returns whether it was appended.
bool Track(Tracked& tracked, eng::GameObject& object);
void Untrack(Tracked& tracked, const eng::GameObject& object);
// Drops every entry whose object is gone or whose meteor is out of play.
void Purge(Tracked& tracked);

// Trigger reports while the run is live: enter and stay track a meteor (the meteor is returned when
// the report was about one), exit drops it.
MobMove* TrackReported(const eng::Scene& scene, Tracked& tracked, eng::Collider& other);
void DropReported(const eng::Scene& scene, Tracked& tracked, eng::Collider& other);

// The fixed step's timing while the run is live: purges the set, runs the cooldown down and tells
// whether the tick is due now (the cooldown is then reloaded from coolMax).
bool TickDue(const eng::Scene& scene, Tracked& tracked, float& coolCur, float coolMax, float dt);

// One tick: every active "Mob", in the scene's order, that is tracked takes the damage rule and shows
// a smoke of the meteor's effect size; those left at or below 0 hit points are dropped.
struct Hit {
  double power = 0;
  float super = 0;
  int smokeNum = 0;
  int smokeLev = 0;
  std::string_view group;
};
void HitTracked(eng::Scene& scene, Tracked& tracked, const Hit& hit);

}  // namespace area
