// The add-on step: each add-on's object shown by its level, the add-ons that fire from the ship's own
// muzzles, the shock wave, and the current stats handed to the area weapons and the skills.
#include <cmath>
#include <string_view>

#include "core/Rules.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"
#include "ship/ShipUi.hpp"
#include "weapons/BoomMove.hpp"
#include "weapons/BulletPooling.hpp"
#include "weapons/LaserMove.hpp"
#include "weapons/MagnetMove.hpp"
#include "weapons/RoboMove.hpp"
#include "weapons/ShootGunMove.hpp"

namespace {

namespace letter = ship::addon;

constexpr float kOrbitDegreesPerSecond = 30;

// One projectile of an add-on volley; Ice, Enm and Elv are always 0 for add-ons.
struct Shot {
  int32_t num;
  float size;
  double pow;
  float spd;
  float ang;
  int32_t mov;
  float sup;
  std::string_view group;
};

struct Volley {
  double pow;
  float size;
};

// What the add-on step needs of the scene this step.
struct StepContext {
  BulletPooling* pool;
  float face;  // the ship's local rotation: the projectiles' picture turns with it
  float dt;
};

void Fire(const StepContext& ctx, const eng::Ref<eng::GameObject>& muzzle, const Shot& shot) {
  if (ctx.pool == nullptr || !muzzle) return;
  ctx.pool->MakeBullet(shot.num, shot.size, shot.pow, shot.spd, shot.ang, 0, shot.mov, 0, 0,
                       muzzle->transform().Position(), ctx.face, shot.sup, shot.group);
}

template <class T>
T* ComponentOn(const eng::Ref<eng::GameObject>& object) {
  return object ? object->GetComponent<T>() : nullptr;
}

// The robots and the shotgun (the add-on's own object) time their own shots; they take the ship's
// current stats every step.
template <class Weapon>
void Arm(const AddonSlot& addon, double basicPower, float super) {
  if (auto* weapon = ComponentOn<Weapon>(addon.Object)) {
    weapon->Power = basicPower * addon.Power;
    weapon->Super = super;
    weapon->CoolMax = addon.CoolMax;
  }
}

}  // namespace

void PlayerMove::AddonSet() {
  const GMMove* gm = GM.Get();
  const std::vector<int32_t>& levels = State().levels.AddonLev;
  if (gm == nullptr || !gm->GameStart() || levels.size() < kAddons) return;

  const StepContext ctx{gm->gameObject().GetComponent<BulletPooling>(), Ship ? Ship->transform().localRotation : 0,
                        scene().DeltaTime()};
  // Shows or hides an add-on's object by its level; true when the add-on is owned.
  auto owned = [&](ship::AddonLetter addon) {
    const bool isOwned = levels[static_cast<size_t>(addon.index)] >= 1;
    ship::SetShown(Addon(addon).Object, isOwned);
    return isOwned;
  };
  // An add-on's fire timer ran out this step (and was reloaded from its CoolMax).
  auto due = [&](ship::AddonLetter addon) {
    AddonSlot& slot = Addon(addon);
    return core::CountDown(slot.CoolCur, slot.CoolMax, ctx.dt);
  };
  auto power = [&](ship::AddonLetter addon) { return Addon(addon).Power; };
  // A, E and I share one critical roll per volley; B, C and F never roll.
  auto volley = [&](float factor, float criticalSize) {
    Volley v{Power * factor, 1};
    if (levels[letter::M.index] >= 1 &&
        scene().services().random.RangeFloat(0, 100) <= PersentM) {
      v.pow = v.pow * power(letter::M);
      v.size = criticalSize;
    }
    return v;
  };

  if (owned(letter::A) && due(letter::A)) {
    const Volley v = volley(power(letter::A), 2);
    const Shot shot{0, v.size, v.pow, 50, LookAngle, 0, SuperPowerA, "A"};
    Fire(ctx, AddShotA, shot);
    Fire(ctx, AddShotB, shot);
  }
  if (owned(letter::B) && due(letter::B)) {
    const Shot shot{1, 1, Power * power(letter::B), 40, LookAngle, 1, SuperPowerB, "B"};
    Fire(ctx, GPSShotA, shot);
    Fire(ctx, GPSShotB, shot);
  }
  if (owned(letter::C) && due(letter::C)) {
    const Shot shot{2, 1, Power * power(letter::C), 55, LookAngle, 2, SuperPowerC, "C"};
    Fire(ctx, BomShotA, shot);
    Fire(ctx, BomShotB, shot);
  }
  if (owned(letter::D)) {
    if (auto* laser = ComponentOn<LaserMove>(Laser)) {
      laser->Power = Power * power(letter::D);
      laser->Super = SuperPowerD;
    }
  }
  if (owned(letter::E) && due(letter::E)) {
    const Volley v = volley(power(letter::E), 2.5f);
    Fire(ctx, BackShotA, {0, v.size, v.pow, 50, LookAngle + 180, 0, SuperPowerA, "E"});
  }
  if (owned(letter::F)) {
    AngleF = std::fmod(AngleF + kOrbitDegreesPerSecond * ctx.dt, 360.0f);
    if (const eng::Ref<eng::GameObject>& holder = Addon(letter::F).Object) holder->transform().SetRotation(AngleF);
    if (due(letter::F))
      Fire(ctx, MoblieShotA, {3, 1.5f, Power * power(letter::F), 60, AngleF, 0, SuperPowerB, "F"});
  }
  if (owned(letter::G) && due(letter::G) && BulletG) {
    const float rotation = Ship ? Ship->transform().Rotation() : 0;
    eng::GameObject& wave = scene().Instantiate(*BulletG, gameObject().transform().Position(), rotation);
    if (auto* boom = wave.GetComponent<BoomMove>()) {
      boom->Power = Power * power(letter::G);
      boom->Super = SuperPowerC;
      boom->Group = "G";
    }
    scene().services().Count("shockwaves");
  }
  const bool fieldOwned = owned(letter::H);
  ship::SetShown(Magnet, fieldOwned);
  if (fieldOwned) {
    if (auto* field = ComponentOn<MagnetMove>(Magnet)) {
      field->Power = power(letter::H);
      field->Range = RangeH;
    }
  }
  if (owned(letter::I) && due(letter::I)) {
    const Volley v = volley(power(letter::I), 2);
    Fire(ctx, SideShotA, {0, v.size, v.pow, 50, LookAngle + 90, 0, SuperPowerA, "I"});
    Fire(ctx, SideShotB, {0, v.size, v.pow, 50, LookAngle - 90, 0, SuperPowerA, "I"});
  }
  if (owned(letter::J)) Arm<RoboMove>(Addon(letter::J), Power, SuperPowerB);
  if (owned(letter::K)) Arm<ShootGunMove>(Addon(letter::K), Power, SuperPowerC);
  if (owned(letter::N)) Arm<RoboMove>(Addon(letter::N), Power, SuperPowerB);
  if (owned(letter::O)) {
    BigBang_Power = power(letter::O);
    BigBang_CoolMax = Addon(letter::O).CoolMax;
  }
  if (owned(letter::P)) Barrier_CoolMax = Addon(letter::P).CoolMax;
}
