/*
 * Serves shots from a set of projectile copies made once on creation. MakeBullet takes a free
 * copy, writes its place, look and flight values over those of the last shot and launches it; from
 * then on BulletMove runs the flight.
 */
#include "weapons/BulletPooling.hpp"

#include "meteors/Motion.hpp"
#include "platform/Physics.hpp"
#include "meteors/PoolSlots.hpp"
#include "weapons/BulletMove.hpp"

namespace {

constexpr float kHomingLifeTime = 5;
constexpr float kLifeTime = 1;
constexpr float kTargetReady = 0.5f;
// Must equal the homing code in BulletMove.cpp, which keeps its own constant.
constexpr int32_t kHoming = 1;

}  // namespace

void BulletPooling::OnCreate() {
  copies_ = meteors::FillPool<BulletMove>(gameObject(), Bullet, Pool, Bullets, "BulletPooling");
}

int BulletPooling::BulletFind() const {
  return meteors::FindFree(copies_);
}

void BulletPooling::MakeBullet(int32_t Num, float Size, double Pow, float Spd, float Ang, float Ice, int32_t Mov,
                               int32_t Enm, int32_t Elv, core::Vec3 Area, float Face, float Sup,
                               std::string_view Group) {
  const int index = BulletFind();
  // A negative index means no copy is free: the shot is dropped without a report.
  if (index < 0) return;
  BulletMove& bullet = meteors::Activate(copies_, index);
  eng::GameObject& copy = bullet.gameObject();
  eng::Transform& transform = copy.transform();
  transform.SetPosition(Area);
  transform.localRotation = Face;
  transform.localScale = {Size, Size, 1};
  // An unknown picture index keeps the template's picture; the shot itself still flies.
  if (meteors::IndexFits(Num, Bullet_Img)) {
    if (auto* renderer = copy.GetComponent<eng::SpriteRenderer>()) renderer->sprite = Bullet_Img[static_cast<size_t>(Num)];
  }
  bullet.Power = Pow;
  bullet.Super = Sup;
  bullet.Speed = Spd;
  bullet.GoAngle = Ang;
  bullet.LifeTime = Mov == kHoming ? kHomingLifeTime : kLifeTime;
  // Only homing reads this: it flies straight for half a second before it looks for a target.
  bullet.TargetReady = kTargetReady;
  bullet.IceTime = Ice;
  bullet.MoveCode = Mov;
  bullet.EffectLev = Elv;
  bullet.EffectNum = Enm;
  bullet.Group = Group;
  bullet.Using = true;
  // A reused copy starts from rest: a code that BulletSetting leaves alone must not keep an old flight.
  meteors::SetVelocity(copy.GetComponent<eng::Body>(), {});
  // Has to come last, since it works the velocity out from the GoAngle, Speed and MoveCode written
  // above.
  bullet.BulletSetting();
}
