// The add-on step: visibility by level, the volleys fired from the ship's muzzles, the shock wave and
// the stats handed to the area weapons and the skills.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ship/ShipFixture.hpp"
#include "weapons/BoomMove.hpp"
#include "weapons/LaserMove.hpp"
#include "weapons/MagnetMove.hpp"
#include "weapons/RoboMove.hpp"
#include "weapons/ShootGunMove.hpp"

namespace ship_test {
namespace {

// Runs the add-on step of the ship on a fixture scene and checks what it leaves behind:
// projectiles in flight, visible objects, a copied shock wave and stats written into other
// components. A test sets levels through Own, overrides single player fields, then either calls
// AddonSet directly or runs whole steps of 0.02 s. Whole steps also aim the ship at the pointer
// and may fire the basic weapon, so tests using them set the pointer or hold back the basic
// cooldown where that matters. The letters below index the level array, while addon::A and its
// like select the add-on's stats.
enum : int { A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P };

class Addons : public ShipFixture {
 protected:
  // Projectiles are provided before Start. Basic level 100 gives the volleys a base Power well
  // above 1, so a missing factor shows up in the comparison.
  void SetUp() override {
    WithProjectiles(40);
    Start();
    Live();
    player->State().levels.BasicLevel = 100;
  }
  // Levels alone change nothing in the derived stats; AddonShopSet recomputes them. Tests that
  // force a chance or a cooldown therefore do so after Own, or the refresh would overwrite it.
  void Own(std::initializer_list<int> letters, int32_t level = 1) {
    for (int letter : letters) player->State().levels.AddonLev[static_cast<size_t>(letter)] = level;
    player->AddonShopSet();
  }
  // The projectiles in flight by weapon group.
  std::map<std::string, std::vector<BulletMove*>> ByGroup() const {
    std::map<std::string, std::vector<BulletMove*>> groups;
    // Within a group the order of Flying() is kept, and ExpectVolleys relies on it when it pairs
    // shots with angles.
    for (BulletMove* bullet : Flying()) groups[std::string(bullet->Group)].push_back(bullet);
    return groups;
  }
};

// One row describes a whole volley: the shots share everything but their angle, and the number of
// angles is the number of shots expected.
struct Expected {
  const char* group;
  int kind;
  float size;
  double factor;  // of Power
  std::vector<float> angles;
  float super;
};

// Looks only at the groups named in the table, so a further group in flight is not reported. An
// ASSERT here leaves this helper, not the calling test.
void ExpectVolleys(const std::map<std::string, std::vector<BulletMove*>>& groups, const std::vector<Expected>& table,
                   double power) {
  for (const Expected& e : table) {
    SCOPED_TRACE(e.group);
    // Must come before groups.at, which throws on a missing key; the size check below guards the
    // indexing of angles in the same way.
    ASSERT_EQ(groups.count(e.group), 1u);
    const std::vector<BulletMove*>& shots = groups.at(e.group);
    ASSERT_EQ(shots.size(), e.angles.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(KindOf(*shots[i]), e.kind);
      EXPECT_FLOAT_EQ(SizeOf(*shots[i]), e.size);
      // The factor is relative to the ship's Power: with factor 3 and Power 501 a shot must carry
      // 1503.
      EXPECT_DOUBLE_EQ(shots[i]->Power, power * e.factor);
      EXPECT_FLOAT_EQ(shots[i]->GoAngle, e.angles[i]);
      EXPECT_FLOAT_EQ(shots[i]->Super, e.super);
      EXPECT_FLOAT_EQ(shots[i]->IceTime, 0);
    }
  }
}

TEST_F(Addons, CriticalVolleysOfAEAndIWhileBCAndFNeverRoll) {
  Own({A, B, C, E, F, I, M});
  player->PersentM = 100;  // every roll succeeds
  player->SuperPowerA = 0.1f;
  player->SuperPowerB = 0.2f;
  player->SuperPowerC = 0.3f;
  player->LookAngle = 300;
  player->AngleF = 10;
  player->AddonSet();
  const PlayerMove& p = *player;
  // A critical shot multiplies its add-on's power by the power of M; B, C and F go without this
  // factor although every roll would succeed.
  const double m = p.Addon(addon::M).Power;
  const float f = p.AngleF;
  ExpectVolleys(ByGroup(),
                {
                    {"A", 0, 2, p.Addon(addon::A).Power * m, {300, 300}, 0.1f},
                    {"B", 1, 1, p.Addon(addon::B).Power, {300, 300}, 0.2f},
                    {"C", 2, 1, p.Addon(addon::C).Power, {300, 300}, 0.3f},
                    {"E", 0, 2.5f, p.Addon(addon::E).Power * m, {480}, 0.1f},  // angles are not wrapped
                    {"F", 3, 1.5f, p.Addon(addon::F).Power, {f}, 0.2f},
                    {"I", 0, 2, p.Addon(addon::I).Power * m, {390, 210}, 0.1f},
                },
                p.Power);
  // The satellite moves before it fires, so its shot already carries the advanced angle.
  EXPECT_FLOAT_EQ(f, 10 + 30 * scene.DeltaTime());
}

// The same three weapons as in the critical case, now at size 1, without the factor of M and with
// Super 0: penetration comes to them only through a critical roll.
TEST_F(Addons, VolleysWithoutTheCriticalAddonStayPlain) {
  Own({A, E, I});
  player->PersentM = 100;  // M not owned: no roll at all
  player->LookAngle = 90;
  player->AddonSet();
  const PlayerMove& p = *player;
  ExpectVolleys(ByGroup(),
                {
                    {"A", 0, 1, p.Addon(addon::A).Power, {90, 90}, 0},
                    {"E", 0, 1, p.Addon(addon::E).Power, {270}, 0},
                    {"I", 0, 1, p.Addon(addon::I).Power, {180, 0}, 0},
                },
                p.Power);
}

// Firing sets the cooldown to its maximum. The ten further steps last 0.2 s, less than A needs at
// level 1, so the count stays at two.
TEST_F(Addons, VolleysWaitForTheirCooldown) {
  Own({A});
  player->CoolCur = 100;  // keep the basic weapon quiet
  Steps(1);
  ASSERT_EQ(ByGroup()["A"].size(), 2u);
  EXPECT_FLOAT_EQ(player->Addon(addon::A).CoolCur, player->Addon(addon::A).CoolMax);
  Steps(10);
  EXPECT_EQ(ByGroup()["A"].size(), 2u);
}

// The orbit turns 30 degrees a second, 0.6 in a step: 359.8 + 0.6 = 360.4 wraps to 0.4. Fifty live
// steps add 30 and give 30.4; fifty paused ones add nothing.
TEST_F(Addons, SatelliteOrbitsWrapsAndAimsAlongItsOrbit) {
  Own({F});
  player->AngleF = 359.8f;
  player->CoolCur = 100;
  Steps(1);
  EXPECT_NEAR(player->AngleF, 0.4f, 1e-4f);
  EXPECT_NEAR(player->Addon(addon::F).Object->transform().Rotation(), player->AngleF, 1e-4f);
  const auto shots = ByGroup()["F"];
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0]->GoAngle, player->AngleF);

  Steps(50);  // one second of live play
  EXPECT_NEAR(player->AngleF, 30.4f, 1e-3f);
  Live(false);
  Steps(50);
  EXPECT_NEAR(player->AngleF, 30.4f, 1e-3f);
}

// Visibility is applied again in each live step, so an object switched on from outside is hidden
// by the next one. Owning H shows the magnet together with H's own object.
TEST_F(Addons, AddonsWithoutLevelsStayHiddenInEveryLiveStep) {
  PlayerMove& p = *player;
  // Holds pointers to the player's own references, so each check reads the object the field refers
  // to at that moment.
  const std::vector<eng::Ref<eng::GameObject>*> objects = {
      &p.Addon(addon::A).Object, &p.Addon(addon::B).Object, &p.Addon(addon::C).Object, &p.Addon(addon::D).Object, &p.Addon(addon::E).Object, &p.Addon(addon::F).Object, &p.Addon(addon::G).Object, &p.Addon(addon::H).Object,
      &p.Magnet, &p.Addon(addon::I).Object, &p.Addon(addon::J).Object, &p.Addon(addon::K).Object, &p.Addon(addon::N).Object, &p.Addon(addon::O).Object, &p.Addon(addon::P).Object};
  Steps(1);
  for (auto* object : objects) EXPECT_FALSE((*object)->activeSelf()) << (*object)->name();

  p.Addon(addon::A).Object->SetActive(true);
  Steps(1);
  EXPECT_FALSE(p.Addon(addon::A).Object->activeSelf());

  Live(false);  // paused: visibility stays as it is
  p.Addon(addon::A).Object->SetActive(true);
  Steps(1);
  EXPECT_TRUE(p.Addon(addon::A).Object->activeSelf());

  Live();
  Own({A, H});
  Steps(1);
  EXPECT_TRUE(p.Addon(addon::A).Object->activeSelf());
  EXPECT_TRUE(p.Addon(addon::H).Object->activeSelf());
  EXPECT_TRUE(p.Magnet->activeSelf());
}

// The copy takes its position from the player object but its rotation from the ship object, which
// is the one that turns with the aim.
TEST_F(Addons, ShockWaveIsCopiedAtTheShipWithItsRotation) {
  eng::GameObject& wave = scene.CreateTemplate("Wave");
  wave.AddComponent<BoomMove>();
  player->BulletG = &wave;
  playerObject->transform().SetPosition({3, 4});
  // The step aims anew before the wave is compared, so the direction is given through the pointer
  // and not through LookAngle.
  services.input.pointerScreen = {services.camera.screenWidth / 2, 0};  // straight up: 360
  Own({G}, 10);
  player->SuperPowerC = 0.25f;
  player->CoolCur = 100;
  Steps(1);
  const eng::GameObject* copy = scene.FindByName("Wave");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().Position(), core::Vec3(3, 4));
  EXPECT_FLOAT_EQ(copy->transform().Rotation(), shipObject->transform().Rotation());
  const auto* boom = copy->GetComponent<BoomMove>();
  EXPECT_DOUBLE_EQ(boom->Power, player->Power * player->Addon(addon::G).Power);
  EXPECT_FLOAT_EQ(boom->Super, 0.25f);
  EXPECT_EQ(boom->Group, "G");
  EXPECT_EQ(services.stats["shockwaves"], 1);
  EXPECT_FLOAT_EQ(player->Addon(addon::G).CoolCur, player->Addon(addon::G).CoolMax);
}

// The components are attached before the step, which then writes the stats into them. Laser,
// robots and shotgun get their add-on's power times the ship's Power; the magnet field and
// BigBang_Power take it unscaled. Distinct Super values tell D, J and K apart.
TEST_F(Addons, AreaWeaponsAndSkillsTakeTheCurrentStats) {
  PlayerMove& p = *player;
  auto& laser = p.Laser->AddComponent<LaserMove>();
  auto& field = p.Magnet->AddComponent<MagnetMove>();
  auto& robotJ = p.Addon(addon::J).Object->AddComponent<RoboMove>();
  auto& shotgun = p.Addon(addon::K).Object->AddComponent<ShootGunMove>();
  auto& robotN = p.Addon(addon::N).Object->AddComponent<RoboMove>();
  Own({D, H, J, K, N, O, P}, 10);
  p.SuperPowerB = 0.2f;
  p.SuperPowerC = 0.3f;
  p.SuperPowerD = 0.4f;
  Steps(1);
  EXPECT_DOUBLE_EQ(laser.Power, p.Power * p.Addon(addon::D).Power);
  EXPECT_FLOAT_EQ(laser.Super, 0.4f);
  EXPECT_FLOAT_EQ(field.Power, p.Addon(addon::H).Power);
  EXPECT_FLOAT_EQ(field.Range, p.RangeH);
  EXPECT_DOUBLE_EQ(robotJ.Power, p.Power * p.Addon(addon::J).Power);
  EXPECT_FLOAT_EQ(robotJ.Super, 0.2f);
  EXPECT_FLOAT_EQ(robotJ.CoolMax, p.Addon(addon::J).CoolMax);
  EXPECT_DOUBLE_EQ(shotgun.Power, p.Power * p.Addon(addon::K).Power);
  EXPECT_FLOAT_EQ(shotgun.Super, 0.3f);
  EXPECT_FLOAT_EQ(shotgun.CoolMax, p.Addon(addon::K).CoolMax);
  EXPECT_DOUBLE_EQ(robotN.Power, p.Power * p.Addon(addon::N).Power);
  EXPECT_FLOAT_EQ(robotN.CoolMax, p.Addon(addon::N).CoolMax);
  EXPECT_FLOAT_EQ(p.BigBang_Power, p.Addon(addon::O).Power);
  EXPECT_FLOAT_EQ(p.BigBang_CoolMax, p.Addon(addon::O).CoolMax);
  EXPECT_FLOAT_EQ(p.Barrier_CoolMax, p.Addon(addon::P).CoolMax);
}

// With O and P at level 0 the step must not write their stats over the skills, or the values set
// in the scene would be lost.
TEST_F(Addons, SkillsKeepTheSceneValuesUntilTheirBoostersAreOwned) {
  player->BigBang_Power = 3;
  player->BigBang_CoolMax = 120;
  player->Barrier_CoolMax = 90;
  Steps(5);
  EXPECT_FLOAT_EQ(player->BigBang_Power, 3);
  EXPECT_FLOAT_EQ(player->BigBang_CoolMax, 120);
  EXPECT_FLOAT_EQ(player->Barrier_CoolMax, 90);
}

}  // namespace
}  // namespace ship_test
