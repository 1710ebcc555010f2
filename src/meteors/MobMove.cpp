/*
 * Moves, ends and pays for every hostile kind, with the flags picking size, entry, flight, reward
 * and ending. MobSetting places and sizes a copy; each live step then tests lifetime, health and
 * freeze, in that order, before moving it. Contact with the ship takes all health and sets Killed,
 * which Death later reads to tell a crash from a paid kill. Death and a spent lifetime both finish
 * in DestoryMob.
 */
#include "meteors/MobMove.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Angles.hpp"
#include "core/Color.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/Manoeuvres.hpp"
#include "meteors/Motion.hpp"
#include "meteors/Payout.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Scene.hpp"
#include "state/SceneState.hpp"

namespace {

// The rolled Size scales health, while scaleDivisor shrinks only the drawn object: a UFO of Size 6
// is drawn at 6 / 1.5 = 4.
struct SizeRule {
  float min, max;
  float scaleDivisor;
};

// The first rule that applies decides; the flags come from the template.
SizeRule SizeRuleOf(const MobMove& mob) {
  if (mob.Boss) return {5, 9, 1};
  if (mob.UFO || mob.Pirate) return {5, 6, 1.5f};
  if (mob.King) return {13, 15, 1};
  if (mob.Bullet) return {2, 3, 1};
  return {1, 4, 1};
}

constexpr float kContactPenaltyFactor = 20;
constexpr float kKillBase = 10;
constexpr float kBoostedKillBase = 30;
constexpr float kPirateLeavesAbove = 40;

}  // namespace

// The body is looked up first because MobSetting sets velocity and spin through it.
void MobMove::OnCreate() {
  body_ = gameObject().GetComponent<eng::Body>();
  MobSetting();
}

// Expects HPPoint to hold health per unit of size and replaces it with the total, so the stats
// must be set anew before each call: 2.5 at Size 3.3 becomes 8, and a second call would multiply
// that 8 again.
void MobMove::MobSetting() {
  eng::Random& random = scene().services().random;
  eng::GameObject& object = gameObject();
  eng::Transform& transform = object.transform();
  ShowIce(false);

  if (Pirate) {
    const float roll = random.RangeFloat(0, 100);
    const float x = meteors::PirateStartsRight(roll) ? random.RangeFloat(20, 40) : random.RangeFloat(-40, -20);
    transform.SetPosition({x, -FarAway, 0});
  } else if (!Bullet) {  // a bullet starts where its shooter is
    const float angle = core::DegToRad(random.RangeFloat(0, 360));
    transform.SetPosition({core::Cosf(angle) * FarAway, core::Sinf(angle) * FarAway, 0});
  }
  // Needs the position set above. A pirate gets its velocity from PirateMove instead.
  if (!Pirate) meteors::SetVelocity(body_.Get(), meteors::TowardCentre(transform.Position()) * Speed);
  if (Bullet) {
    meteors::SetSpin(body_.Get(), 600);
  } else if (!Pirate) {
    meteors::SetSpin(body_.Get(), random.RangeFloat(10, 100));
  }

  const SizeRule rule = SizeRuleOf(*this);
  Size = random.RangeFloat(rule.min, rule.max);
  const float scale = Size / rule.scaleDivisor;
  transform.localScale = {scale, scale, 1};
  HPPoint = std::floor(HPPoint * Size);
}

void MobMove::OnFixedStep() {
  eng::GameObject& object = gameObject();
  // Off the live run the object stands still and neither LifeTime nor IceTime runs down.
  if (!state::Live(scene())) {
    meteors::SetVelocity(body_.Get(), {});
    return;
  }
  const float dt = scene().DeltaTime();
  // Life first, then death: a kill in the last hundredth of a second still pays.
  if (LifeTime <= 0) {
    DestoryMob();
    return;
  }
  LifeTime -= dt;
  if (HPPoint <= 0) {
    Death();
    return;
  }

  if (IceTime > 0) {
    ShowIce(true);
    IceTime -= dt;
    meteors::SetVelocity(body_.Get(), {});
    return;
  }
  ShowIce(false);
  // A pause or a freeze leaves the velocity at zero, and this sets the object going again.
  if (core::IsZeroVelocity(meteors::VelocityOf(body_.Get()))) {
    core::Vec3 velocity = meteors::TowardCentre(object.transform().Position()) * Speed;
    // 0 stands for not slowed, so multiplying by it would stop the object; 0.5 halves the speed.
    if (Slow != 0) velocity = velocity * Slow;
    meteors::SetVelocity(body_.Get(), velocity);
  }
  if (UFO) UFOMove();
  if (Pirate) PirateMove();
}

void MobMove::OnTriggerEnter(eng::Collider& other) { Contact(other); }
void MobMove::OnTriggerStay(eng::Collider& other) { Contact(other); }

void MobMove::Contact(eng::Collider& other) {
  if (other.gameObject().tag() != core::kTagShip) return;
  const state::GameState& game = state::Of(scene());
  // Enter and Stay both lead here, so the health test makes a crash count once and lets an object
  // already shot down cost nothing.
  if (!game.liveness.Live() || HPPoint <= 0) return;
  HPPoint = 0;
  Killed = true;
  scene().services().Count("contacts");
  // Burning or behind a barrier the ship pays no penalty, but the object is still used up and
  // counted.
  if (game.levels.BurnTime > 0 || game.run.BarrierLeft > 0) return;
  meteors::Charge(scene(), meteors::Penalty(MoneyAdd, kContactPenaltyFactor, game.run.LightYear),
                  gameObject().transform().Position());
}

void MobMove::Death() {
  const core::Vec3 where = gameObject().transform().Position();
  if (SmokePooling* smoke = meteors::SmokeOf(scene())) {
    smoke->SmokeMob(0, 0, core::EffectSize(Size), where);
  }
  if (BoomSound) BoomSound->Play();
  if (Killed) {
    if (King && OnGiantEnd) OnGiantEnd(GiantEnd::Crashed);
  } else {
    PayKill(where);
    if (King && OnGiantEnd) OnGiantEnd(GiantEnd::Destroyed);
  }
  DestoryMob();
}

// A Boss pays one stone and no money; other kinds pay by MoneyAdd, with the base tripled from 10
// to 30 while BurnTime runs.
void MobMove::PayKill(core::Vec3 where) {
  scene().services().Count("kills." + std::string(LastHitBy.empty() ? "unknown" : LastHitBy));
  state::GameState& game = state::Of(scene());
  game.wallet.AddKill();
  if (Boss) {
    meteors::ShowText(scene(), core::kTextWhite, "암석1개", where);
    game.wallet.AddStones(1);
    return;
  }
  const float base = game.levels.BurnTime > 0 ? kBoostedKillBase : kKillBase;
  meteors::Pay(scene(), meteors::Reward(MoneyAdd, base, game.run.LightYear, MaxLY), where);
}

// The four copied kinds are destroyed, while ordinary and giant meteors are only switched off for
// reuse. Both branches ignore a repeated call.
void MobMove::DestoryMob() {
  eng::GameObject& object = gameObject();
  if (Boss || UFO || Bullet || Pirate) {
    if (object.destroyPending()) return;
    scene().Destroy(object);
    // Destroy takes effect at the end of the frame; later fixed steps of this frame must not see it.
    object.SetActive(false);
    return;
  }
  if (!Using) return;
  Using = false;
  object.SetActive(false);
}

// Sets the velocity anew each step, so Slow has no lasting effect on a UFO.
void MobMove::UFOMove() {
  meteors::SetVelocity(body_.Get(), meteors::UFOVelocity(gameObject().transform().Position(), Speed));
  Fire();
}

void MobMove::PirateMove() {
  meteors::SetVelocity(body_.Get(), {0, Speed, 0});
  if (gameObject().transform().Position().y > kPirateLeavesAbove) DestoryMob();
  Fire();
}

void MobMove::Fire() {
  if (!core::CountDown(UFOCur, UFOMax, scene().DeltaTime())) return;
  if (const eng::GameObject* bullet = UFOBullet.Get()) {
    // The bullet starts at the shooter's position, which its own MobSetting leaves alone.
    scene().Instantiate(*bullet, gameObject().transform().Position(), 0);
  }
}

void MobMove::ShowIce(bool shown) {
  eng::GameObject* ice = Ice.Get();
  if (ice != nullptr && ice->activeSelf() != shown) ice->SetActive(shown);
}
