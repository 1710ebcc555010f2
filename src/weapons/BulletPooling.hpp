#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Vec3.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

class BulletMove;

// Pool of player projectiles on the "GM" object.
class BulletPooling : public eng::BehaviourOf<BulletPooling> {
 public:
  static constexpr std::string_view kTypeName = "BulletPooling";
  eng::Ref<eng::GameObject> Bullet;
  eng::Ref<eng::GameObject> Pool;
  std::vector<eng::Ref<eng::GameObject>> Bullets;
  std::vector<eng::SpriteId> Bullet_Img;  // 0 ordinary, 1 homing, 2 exploding, 3 satellite, 4 freezing

  void OnCreate() override;
  // Face: the picture's local rotation in degrees (the ship's); it does not steer the flight.
  // Group: the weapon group for the run's kill statistics ("basic", "A" … "N", "bigbang").
  void MakeBullet(int32_t Num, float Size, double Pow, float Spd, float Ang, float Ice, int32_t Mov,
                  int32_t Enm, int32_t Elv, core::Vec3 Area, float Face, float Sup,
                  std::string_view Group = "basic");

 private:
  int BulletFind() const;
  std::vector<eng::Ref<BulletMove>> copies_;  // the behaviour of each slot's copy
};
