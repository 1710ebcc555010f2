// The add-on step: each add-on's object shown by its level, the add-ons that fire from the ship's own
// muzzles, the shock wave, and the current stats handed to the area weapons and the skills.
#include <cmath>
#include <string_view>

#include "core/Rules.hpp"
#include "core/Tags.hpp"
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

// Add-on letters as indexes of AddonLev.
namespace letter {
enum Index : int { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P };
}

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

// The robots and the shotgun time their own shots; they take the ship's current stats every step.
template <class Weapon>
void Arm(const eng::Ref<eng::GameObject>& object, double power, float super, float coolMax) {
  if (auto* weapon = ComponentOn<Weapon>(object)) {
    weapon->Power = power;
    weapon->Super = super;
    weapon->CoolMax = coolMax;
  }
}

}  // namespace

void PlayerMove::AddonSet() {
  eng::GameObject* gmObject = scene().FindWithTag(core::kTagGM);
  const GMMove* gm = gmObject ? gmObject->GetComponent<GMMove>() : nullptr;
  if (gm == nullptr || !gm->GameStart || AddonLev.size() < kAddons) return;

  const StepContext ctx{gmObject->GetComponent<BulletPooling>(), Ship ? Ship->transform().localRotation : 0,
                        scene().DeltaTime()};
  // Shows or hides an add-on's object by its level; true when the add-on is owned.
  auto owned = [&](letter::Index addon, const eng::Ref<eng::GameObject>& object) {
    const bool isOwned = AddonLev[addon] >= 1;
    ship::SetShown(object, isOwned);
    return isOwned;
  };
  // A, E and I share one critical roll per volley; B, C and F never roll.
  auto volley = [&](float factor, float criticalSize) {
    Volley v{Power * factor, 1};
    if (AddonLev[letter::M] >= 1 && scene().services().random.RangeFloat(0, 100) <= PersentM) {
      v.pow = v.pow * PowerM;
      v.size = criticalSize;
    }
    return v;
  };

  if (owned(letter::A, AddonA) && core::CountDown(CoolCurA, CoolMaxA, ctx.dt)) {
    const Volley v = volley(PowerA, 2);
    const Shot shot{0, v.size, v.pow, 50, LookAngle, 0, SuperPowerA, "A"};
    Fire(ctx, AddShotA, shot);
    Fire(ctx, AddShotB, shot);
  }
  if (owned(letter::B, AddonB) && core::CountDown(CoolCurB, CoolMaxB, ctx.dt)) {
    const Shot shot{1, 1, Power * PowerB, 40, LookAngle, 1, SuperPowerB, "B"};
    Fire(ctx, GPSShotA, shot);
    Fire(ctx, GPSShotB, shot);
  }
  if (owned(letter::C, AddonC) && core::CountDown(CoolCurC, CoolMaxC, ctx.dt)) {
    const Shot shot{2, 1, Power * PowerC, 55, LookAngle, 2, SuperPowerC, "C"};
    Fire(ctx, BomShotA, shot);
    Fire(ctx, BomShotB, shot);
  }
  if (owned(letter::D, AddonD)) {
    if (auto* laser = ComponentOn<LaserMove>(Laser)) {
      laser->Power = Power * PowerD;
      laser->Super = SuperPowerD;
    }
  }
  if (owned(letter::E, AddonE) && core::CountDown(CoolCurE, CoolMaxE, ctx.dt)) {
    const Volley v = volley(PowerE, 2.5f);
    Fire(ctx, BackShotA, {0, v.size, v.pow, 50, LookAngle + 180, 0, SuperPowerA, "E"});
  }
  if (owned(letter::F, AddonF)) {
    AngleF = std::fmod(AngleF + kOrbitDegreesPerSecond * ctx.dt, 360.0f);
    if (AddonF) AddonF->transform().SetRotation(AngleF);
    if (core::CountDown(CoolCurF, CoolMaxF, ctx.dt))
      Fire(ctx, MoblieShotA, {3, 1.5f, Power * PowerF, 60, AngleF, 0, SuperPowerB, "F"});
  }
  if (owned(letter::G, AddonG) && core::CountDown(CoolCurG, CoolMaxG, ctx.dt) && BulletG) {
    const float rotation = Ship ? Ship->transform().Rotation() : 0;
    eng::GameObject& wave = scene().Instantiate(*BulletG, gameObject().transform().Position(), rotation);
    if (auto* boom = wave.GetComponent<BoomMove>()) {
      boom->Power = Power * PowerG;
      boom->Super = SuperPowerC;
      boom->Group = "G";
    }
    scene().services().Count("shockwaves");
  }
  const bool fieldOwned = owned(letter::H, AddonH);
  ship::SetShown(Magnet, fieldOwned);
  if (fieldOwned) {
    if (auto* field = ComponentOn<MagnetMove>(Magnet)) {
      field->Power = PowerH;
      field->Range = RangeH;
    }
  }
  if (owned(letter::I, AddonI) && core::CountDown(CoolCurI, CoolMaxI, ctx.dt)) {
    const Volley v = volley(PowerI, 2);
    Fire(ctx, SideShotA, {0, v.size, v.pow, 50, LookAngle + 90, 0, SuperPowerA, "I"});
    Fire(ctx, SideShotB, {0, v.size, v.pow, 50, LookAngle - 90, 0, SuperPowerA, "I"});
  }
  if (owned(letter::J, AddonJ)) Arm<RoboMove>(AddonJ, Power * PowerJ, SuperPowerB, CoolMaxJ);
  if (owned(letter::K, AddonK)) Arm<ShootGunMove>(AddonK, Power * PowerK, SuperPowerC, CoolMaxK);
  if (owned(letter::N, AddonN)) Arm<RoboMove>(AddonN, Power * PowerN, SuperPowerB, CoolMaxN);
  if (owned(letter::O, AddonO)) {
    BigBang_Power = PowerO;
    BigBang_CoolMax = CoolMaxO;
  }
  if (owned(letter::P, AddonP)) Barrier_CoolMax = CoolMaxP;
}
