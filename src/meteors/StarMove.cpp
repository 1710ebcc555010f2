/*
 * Moves a star from a random point on a circle toward the centre and settles its meeting with the
 * ship. Contact only pays or charges and sets LifeTime to 0; the next live fixed step then puts
 * the star away through DestoryStar, the same way as one whose time ran out.
 */
#include "meteors/StarMove.hpp"

#include "core/Angles.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/Motion.hpp"
#include "meteors/Payout.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Scene.hpp"
#include "state/SceneState.hpp"

namespace {

constexpr float kPenaltyFactor = 70;
constexpr float kBarrierBase = 20;
constexpr float kBoostedBarrierBase = 60;

}  // namespace

void StarMove::OnCreate() {
  body_ = gameObject().GetComponent<eng::Body>();
  StarSetting();
}

void StarMove::StarSetting() {
  eng::Random& random = scene().services().random;
  eng::GameObject& object = gameObject();
  const float angle = core::DegToRad(random.RangeFloat(0, 360));
  // A point on the circle of radius FarAway around the origin: 90 degrees with FarAway 50 gives
  // about (0, 50).
  object.transform().SetPosition({core::Cosf(angle) * FarAway, core::Sinf(angle) * FarAway, 0});
  Size = random.RangeFloat(2, 4);
  object.transform().localScale = {Size, Size, 1};
  meteors::SetSpin(body_.Get(), random.RangeFloat(100, 250));
}

void StarMove::OnFixedStep() {
  eng::GameObject& object = gameObject();
  if (!state::Live(scene())) {
    // LifeTime stands still too. The zero velocity makes the check at the end of this method aim
    // the star again once the run is live.
    meteors::SetVelocity(body_.Get(), {});
    return;
  }
  if (LifeTime <= 0) {
    DestoryStar();
    return;
  }
  LifeTime -= scene().DeltaTime();
  if (core::IsZeroVelocity(meteors::VelocityOf(body_.Get()))) {
    meteors::SetVelocity(body_.Get(), meteors::TowardCentre(object.transform().Position()) * Speed);
  }
}

void StarMove::OnTriggerEnter(eng::Collider& other) { Contact(other); }
void StarMove::OnTriggerStay(eng::Collider& other) { Contact(other); }

void StarMove::Contact(eng::Collider& other) {
  if (other.gameObject().tag() != core::kTagShip) return;
  const state::GameState& game = state::Of(scene());
  // Enter and Stay both report the same touch; the LifeTime test lets only the first one count.
  if (!game.liveness.Live() || LifeTime <= 0) return;
  LifeTime = 0;
  scene().services().Count("stars.met");
  const core::Vec3 where = gameObject().transform().Position();
  // A barrier turns the star into a reward, with the higher base while BurnTime is left. Without a
  // barrier, BurnTime above 0 means neither pay nor charge.
  if (game.run.BarrierLeft > 0) {
    const float base = game.levels.BurnTime > 0 ? kBoostedBarrierBase : kBarrierBase;
    meteors::Pay(scene(), meteors::Reward(MoneyAdd, base, game.run.LightYear, MaxLY), where);
  } else if (game.levels.BurnTime <= 0) {
    meteors::Charge(scene(), meteors::Penalty(MoneyAdd, kPenaltyFactor, game.run.LightYear), where);
  }
}

void StarMove::DestoryStar() {
  // Using goes false below, so a second call gives no second puff or sound.
  if (!Using) return;
  Using = false;
  eng::GameObject& object = gameObject();
  if (SmokePooling* smoke = meteors::SmokeOf(scene()))
    smoke->SmokeMob(1, 4, core::EffectSize(Size), object.transform().Position());
  if (BoomSound) BoomSound->Play();
  object.SetActive(false);
}
