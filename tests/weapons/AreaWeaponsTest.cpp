// The area weapons' logic, driven through their hooks directly so that each case controls the
// order of trigger reports and ticks.
#include <gtest/gtest.h>

#include "meteors/MobMove.hpp"
#include "meteors/SmokePooling.hpp"
#include "platform/Animator.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "weapons/LaserMove.hpp"
#include "weapons/MagnetMove.hpp"
#include "weapons/RoboMove.hpp"
#include "weapons/ShootGunMove.hpp"

namespace {

class AreaWeapons : public ::testing::Test {
 protected:
  // The run is switched to live at the end because the weapons' callbacks do nothing otherwise.
  // The smoke pool gets no slots.
  AreaWeapons() {
    services.prefs = &prefs;
    services.os = &os;
    services.audio = &audio;
    eng::GameObject& gmObject = scene.CreateObject("GM", "GM");
    gm = &gmObject.AddComponent<GMMove>();
    gmObject.AddComponent<SmokePooling>();
    gm->Change(GMMove::ScreenChange::RunStarted);
  }

  // Builds a meteor that counts as in play. With Defense 1 a hit takes the weapon's full Power, so
  // expected hit points are plain subtractions. The "Mob" tag, the layer, the collider and the
  // body are set up by hand because no pool is involved.
  MobMove& Meteor(core::Vec3 at, double hp = 100, float size = 1) {
    eng::GameObject& object = scene.CreateObject("Meteor", "Mob");
    object.transform().SetPosition(at);
    object.AddComponent<eng::Body>();
    object.AddComponent<eng::Collider>().layer = eng::Layer::Mob;
    MobMove& meteor = object.AddComponent<MobMove>();
    meteor.HPPoint = hp;
    meteor.Size = size;
    meteor.Defense = 1;
    meteor.Using = true;
    return meteor;
  }
  // Dereferences without a check, so it is meant for meteors made by Meteor, which have a
  // collider.
  static eng::Collider& ColliderOf(MobMove& meteor) { return *meteor.gameObject().GetComponent<eng::Collider>(); }

  // Starts with the whole cooldown ahead, so a single step does not tick by accident; a test that
  // wants a tick sets CoolCur to 0 first.
  LaserMove& Laser() {
    LaserMove& laser = scene.CreateObject("Laser").AddComponent<LaserMove>();
    laser.Power = 10;
    laser.CoolMax = 0.25f;
    laser.CoolCur = 0.25f;
    return laser;
  }
  ShootGunMove& Shotgun() {
    eng::GameObject& object = scene.CreateObject("AddonK");
    eng::Animator& animator = object.AddComponent<eng::Animator>();
    // Both states are empty clips: the tests look at the name of the current state and not at a
    // picture. The default is Idle, so finding "ShootGun" proves that a blast switched it.
    animator.states["Idle"] = {};
    animator.states["ShootGun"] = {};
    animator.defaultState = "Idle";
    ShootGunMove& gun = object.AddComponent<ShootGunMove>();
    gun.ShootGun = &animator;
    gun.Sound = &object.AddComponent<eng::AudioSource>();
    gun.Power = 25;
    gun.CoolMax = 2;
    // Like the laser, the gun begins with its full cooldown and fires in a test only after CoolCur
    // is set to 0.
    gun.CoolCur = 2;
    return gun;
  }

  eng::PrefStore prefs;
  eng::RecordingOs os;
  eng::RecordingAudio audio;
  eng::Services services;
  eng::Scene scene{services};
  GMMove* gm = nullptr;
};

TEST_F(AreaWeapons, LaserHitsOnEntryAndOnEveryTickWhileInside) {
  LaserMove& laser = Laser();
  MobMove& stays = Meteor({0, 5, 0});
  MobMove& leaves = Meteor({0, 6, 0});
  // Entering costs 10 at once, whatever the cooldown says, so both meteors go from 100 to 90.
  laser.OnTriggerEnter(ColliderOf(stays));
  laser.OnTriggerEnter(ColliderOf(leaves));
  EXPECT_EQ(stays.HPPoint, 90);
  EXPECT_EQ(leaves.HPPoint, 90);

  laser.OnTriggerExit(ColliderOf(leaves));
  laser.CoolCur = 0;
  laser.OnFixedStep();  // tick
  EXPECT_EQ(stays.HPPoint, 80);
  EXPECT_EQ(leaves.HPPoint, 90) << "a meteor that left before the tick keeps only the entry hit";
  EXPECT_EQ(laser.CoolCur, laser.CoolMax);
  // The tick has put CoolCur back to 0.25, and one step does not use that up.
  laser.OnFixedStep();  // cooling down: no hit
  EXPECT_EQ(stays.HPPoint, 80);
}

TEST_F(AreaWeapons, TrackedSetHasNoDuplicatesAndIgnoresEverythingButMeteors) {
  LaserMove& laser = Laser();
  MobMove& meteor = Meteor({0, 5, 0});
  laser.OnTriggerStay(ColliderOf(meteor));
  // A second report for the same meteor must not add it again, or each tick would hit it twice.
  laser.OnTriggerStay(ColliderOf(meteor));
  EXPECT_EQ(laser.Mobs.size(), 1u);
  EXPECT_EQ(meteor.HPPoint, 100) << "stay tracks without damage";

  eng::GameObject& star = scene.CreateObject("Star", "Star");
  // The star has a collider but neither the "Mob" tag nor a MobMove, so the laser passes it over.
  laser.OnTriggerEnter(star.AddComponent<eng::Collider>());
  EXPECT_EQ(laser.Mobs.size(), 1u);

  gm->Change(GMMove::ScreenChange::MenuOpened);
  // With the menu open the exit is ignored too, so the meteor stays in the list although it has
  // left the area.
  laser.OnTriggerExit(ColliderOf(meteor));
  EXPECT_EQ(laser.Mobs.size(), 1u) << "the callbacks act only while the run is live";
}

TEST_F(AreaWeapons, TickHitsADeadMeteorStillInPlayOnceMoreThenDropsIt) {
  LaserMove& laser = Laser();
  // Zero hit points with Using still true: the meteor is down but has not been taken out of play.
  MobMove& meteor = Meteor({0, 5, 0}, 0);
  laser.OnTriggerStay(ColliderOf(meteor));
  laser.CoolCur = 0;
  laser.OnFixedStep();
  // The tick hits first, 0 - 10 = -10, and the dead meteor is dropped afterwards. Dropping it
  // earlier would leave 0 here.
  EXPECT_EQ(meteor.HPPoint, -10);
  EXPECT_TRUE(laser.Mobs.empty());
}

TEST_F(AreaWeapons, PurgeDropsMeteorsOutOfPlayBeforeTheTick) {
  LaserMove& laser = Laser();
  MobMove& meteor = Meteor({0, 5, 0});
  laser.OnTriggerStay(ColliderOf(meteor));
  meteor.Using = false;
  // CoolCur is still at its starting 0.25, so no tick is due; the list is cleaned on a step
  // without one as well.
  laser.OnFixedStep();
  EXPECT_TRUE(laser.Mobs.empty());
}

TEST_F(AreaWeapons, ShotgunHitsNothingUntilItsBlastAndBlastsWithNothingInRange) {
  ShootGunMove& gun = Shotgun();
  gun.CoolCur = 0;
  // The cooldown starts again even after an empty blast, which is why the second one below needs
  // CoolCur set to 0 once more.
  gun.OnFixedStep();  // a blast with nothing tracked still shows and sounds
  EXPECT_EQ(gun.ShootGun->CurrentState(), "ShootGun");
  EXPECT_EQ(gun.Sound->playCount, 1);

  MobMove& meteor = Meteor({0, 5, 0});
  // Entry only puts the meteor on the gun's list, unlike the laser's; the damage waits for the
  // blast, 100 - 25 = 75.
  gun.OnTriggerEnter(ColliderOf(meteor));
  EXPECT_EQ(meteor.HPPoint, 100);
  gun.CoolCur = 0;
  gun.OnFixedStep();
  EXPECT_EQ(meteor.HPPoint, 75);
  EXPECT_EQ(gun.Sound->playCount, 2);
}

TEST_F(AreaWeapons, AMeteorInsideBothAreasIsTrackedByEachWeapon) {
  LaserMove& laser = Laser();
  ShootGunMove& gun = Shotgun();
  MobMove& meteor = Meteor({0, 5, 0});
  laser.OnTriggerEnter(ColliderOf(meteor));
  gun.OnTriggerEnter(ColliderOf(meteor));
  // Each weapon keeps its own list, so leaving the laser must not touch the gun's.
  laser.OnTriggerExit(ColliderOf(meteor));
  EXPECT_TRUE(laser.Mobs.empty());
  ASSERT_EQ(gun.Mobs.size(), 1u);
  EXPECT_EQ(gun.Mobs[0].Get(), &meteor.gameObject());
}

TEST_F(AreaWeapons, FieldSlowsEachMeteorOnceAndNeverAUfo) {
  MagnetMove& field = scene.CreateObject("Magnet").AddComponent<MagnetMove>();
  field.Power = 0.5f;
  MobMove& meteor = Meteor({0, 5, 0});
  eng::Body& body = *meteor.gameObject().GetComponent<eng::Body>();
  body.velocity = {0, -8, 0};
  field.OnTriggerStay(ColliderOf(meteor));
  // The first report halves the speed from -8 to -4 and records it in Slow. If the second one
  // acted again, the speed would be -2.
  field.OnTriggerStay(ColliderOf(meteor));
  EXPECT_EQ(body.velocity.y, -4);
  EXPECT_EQ(meteor.Slow, 0.5f);

  MobMove& ufo = Meteor({0, 7, 0});
  // A UFO keeps both its velocity and its Slow of 0, although it is reported in the same way as a
  // meteor.
  ufo.UFO = true;
  ufo.gameObject().GetComponent<eng::Body>()->velocity = {3, 0, 0};
  field.OnTriggerStay(ColliderOf(ufo));
  EXPECT_EQ(ufo.Slow, 0);
  EXPECT_EQ(ufo.gameObject().GetComponent<eng::Body>()->velocity.x, 3);
}

TEST_F(AreaWeapons, FieldScaleFollowsItsRange) {
  MagnetMove& field = scene.CreateObject("Magnet").AddComponent<MagnetMove>();
  // The scale is the range divided by 6.5, so 13 gives 2. It is set on a frame, so OnFrame has to
  // run after Range changes.
  for (auto [range, scale] : {std::pair{6.5f, 1.0f}, {13.0f, 2.0f}}) {
    field.Range = range;
    field.OnFrame();
    EXPECT_EQ(field.gameObject().transform().localScale.x, scale);
    EXPECT_EQ(field.gameObject().transform().localScale.y, scale);
  }
}

// Adds a robot to the live run and meteor helpers of AreaWeapons.
class Robot : public AreaWeapons {
 protected:
  RoboMove& MakeRobot(core::Vec3 at) {
    eng::GameObject& object = scene.CreateObject("AddonJ");
    object.transform().SetPosition(at);
    // The robot steers by writing velocity and spin to its body, so it needs one before OnFrame
    // runs.
    object.AddComponent<eng::Body>();
    RoboMove& robot = object.AddComponent<RoboMove>();
    robot.Power = 7;
    robot.Speed = 20;
    robot.Range = 2;
    robot.CoolMax = 0.5f;
    return robot;
  }
};

TEST_F(Robot, FacesItsTarget) {
  const struct {
    core::Vec3 target;
    // Angles turn counterclockwise from straight up: left is 90, down 180, right 270. Straight up
    // comes out as 360, not 0.
    float facing;
  } cases[] = {{{10, 0, 0}, 270}, {{-10, 0, 0}, 90}, {{0, -10, 0}, 180}, {{0, 10, 0}, 360}};
  for (const auto& c : cases) {
    // A scene of its own for each case leaves just one meteor for the robot to pick.
    eng::Scene local(services);
    eng::GameObject& gmObject = local.CreateObject("GM", "GM");
    gmObject.AddComponent<GMMove>().Change(GMMove::ScreenChange::RunStarted);
    eng::GameObject& target = local.CreateObject("Meteor", "Mob");
    target.transform().SetPosition(c.target);
    MobMove& meteor = target.AddComponent<MobMove>();
    meteor.HPPoint = 100;
    meteor.Using = true;
    eng::GameObject& robotObject = local.CreateObject("AddonJ");
    robotObject.AddComponent<eng::Body>();
    RoboMove& robot = robotObject.AddComponent<RoboMove>();
    robot.Range = 2;
    robot.OnFrame();  // picks the only meteor
    robot.OnFrame();  // faces it and flies at it
    EXPECT_EQ(robot.FaceAngle, c.facing) << c.target.x << "," << c.target.y;
    EXPECT_EQ(robotObject.transform().localRotation, c.facing);
  }
}

TEST_F(Robot, StopsWithinReachAndShootsInThatFrame) {
  const struct {
    bool boss;
    float size;
    // The two distances bracket the reach: with Range 2 it ends between 3.0 and 3.1 for an
    // ordinary meteor of size 1, and between 15.5 and 15.6 for a boss of size 6.
    float inside, outside;
  } cases[] = {{false, 1, 3.0f, 3.1f}, {true, 6, 15.5f, 15.6f}};
  for (const auto& c : cases) {
    for (float distance : {c.inside, c.outside}) {
      MobMove& meteor = Meteor({distance, 0, 0}, 100, c.size);
      meteor.Boss = c.boss;
      RoboMove& robot = MakeRobot({0, 0, 0});
      // Setting the target by hand skips the picking frame, and CoolCur 0 lets the shot fall in
      // the very frame in which the robot stops.
      robot.TargetMob = &meteor.gameObject();
      robot.CoolCur = 0;
      robot.OnFrame();
      // Exact comparison is fine here because distance is a copy of one of the two values.
      const bool inReach = distance == c.inside;
      EXPECT_EQ(meteor.HPPoint, inReach ? 93 : 100) << "boss " << c.boss << " at " << distance;
      const core::Vec3 velocity = robot.gameObject().GetComponent<eng::Body>()->velocity;
      // Velocity must be zero exactly when the meteor is in reach; out of reach the robot keeps
      // flying and the meteor keeps its 100.
      EXPECT_EQ(velocity.SqrMagnitude() == 0, inReach);
      meteor.Using = false;  // out of the next case's way
      meteor.gameObject().SetActive(false);
      robot.gameObject().SetActive(false);
    }
  }
}

TEST_F(Robot, SpinsInPlaceWithoutTargetAndDropsATargetOutOfPlay) {
  RoboMove& robot = MakeRobot({0, 0, 0});
  robot.OnFrame();
  const eng::Body& body = *robot.gameObject().GetComponent<eng::Body>();
  EXPECT_EQ(body.angularVelocity, 300);
  EXPECT_EQ(body.velocity.SqrMagnitude(), 0);

  MobMove& meteor = Meteor({10, 0, 0});
  robot.TargetMob = &meteor.gameObject();
  // Using stays true, so it is the lack of hit points alone that makes the robot let go of its
  // target.
  meteor.HPPoint = 0;
  robot.OnFrame();
  EXPECT_TRUE(robot.TargetMob.Unset());
}

}  // namespace
