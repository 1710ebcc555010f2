/*
 * Flies projectiles and sets off explosions in a MeteorScene, stepping it so that contacts and
 * timers run in their real order. Fire launches through the pool and works out which copy was
 * used, and Sitting provides a motionless target. A hit and its aftermath fall in different steps:
 * damage comes with the contact, while the smoke or explosion follows when the spent projectile
 * ends. The step counts rest on a step of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

// The tests fill this by position, so the order of the fields matters: kind, place, speed, power,
// super, ice, angle.
struct Shot {
  int32_t mov = 0;
  core::Vec3 at;
  float speed = 0;
  double power = 100;
  float super = 0;
  float ice = 0;
  float angle = 0;
};

// Fires one projectile through the pool and returns the copy the pool handed out.
BulletMove& Fire(MeteorScene& m, const Shot& shot) {
  // The pool does not say which copy it used, so the flags are noted beforehand and the copy that
  // changed from unused to used is the answer.
  std::vector<bool> before;
  for (const auto& slot : m.bullets->Bullets) before.push_back(slot->GetComponent<BulletMove>()->Using);
  // The fixed arguments are checked by the tests: scale 1.5, rotation 30, smoke picture 1 with
  // colour 2, and the group "A" that ends up in LastHitBy.
  m.bullets->MakeBullet(shot.mov, 1.5f, shot.power, shot.speed, shot.angle, shot.ice, shot.mov, 1, 2, shot.at, 30,
                        shot.super, "A");
  for (size_t i = 0; i < before.size(); ++i)
    if (!before[i] && m.Bullet(i).Using) return m.Bullet(i);
  // Reached when no unused slot was taken, for instance because all were in flight, so a test
  // fails here and not on a wrong projectile.
  throw std::logic_error("Fire: the projectile pool handed out nothing");
}

// A meteor that holds still where it is put.
MobMove& Sitting(MeteorScene& m, core::Vec3 at, double hp = 1000, float defense = 1) {
  MobMove& mob = m.MakeMob();
  mob.Speed = 0;
  // MakeMob may already have set the meteor moving, so its body is stopped as well as its Speed.
  m.BodyOf(mob).velocity = {};
  m.Place(mob, at);
  mob.HPPoint = hp;
  mob.Defense = defense;
  return mob;
}

int Explosions(MeteorScene& m) { return m.CountActive<BoomMove>(); }

TEST(BulletPooling, LaunchesEachKindAlongItsAngleAndSetsItUp) {
  struct Row {
    int32_t mov;
    float angle;
    core::Vec3 velocity;
    float lifeTime;
  };
  // Angle 0 is up and 90 is left, so a speed of 9 at 90 degrees gives (-9, 0). The homing row has
  // 9 / 3 = 3 to the right and lives 5 seconds instead of 1.
  const Row rows[] = {
      {0, 0, {0, 9, 0}, 1},
      {0, 90, {-9, 0, 0}, 1},
      {2, 180, {0, -9, 0}, 1},
      {1, 270, {3, 0, 0}, 5},  // homing starts at a third of its speed
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mov);
    MeteorScene m;
    BulletMove& b = Fire(m, {row.mov, {1, 2, 0}, 9, 100, 0.25f, 0, row.angle});
    const core::Vec3 v = m.BodyOf(b).velocity;
    EXPECT_NEAR(v.x, row.velocity.x, 1e-5);
    EXPECT_NEAR(v.y, row.velocity.y, 1e-5);
    EXPECT_EQ(b.LifeTime, row.lifeTime);
    EXPECT_EQ(b.TargetReady, 0.5f);
    eng::GameObject& o = b.gameObject();
    EXPECT_EQ(o.transform().Position(), core::Vec3(1, 2, 0));
    EXPECT_EQ(o.transform().localScale, core::Vec3(1.5f, 1.5f, 1));
    // The picture's rotation is an argument of its own and does not follow the launch angle.
    EXPECT_EQ(o.transform().localRotation, 30);
    EXPECT_EQ(o.GetComponent<eng::SpriteRenderer>()->sprite, m.bullets->Bullet_Img[static_cast<size_t>(row.mov)]);
  }
}

TEST(BulletPooling, AReusedProjectileKeepsNoVelocityFromItsLastFlight) {
  meteors_test::PoolSizes sizes;
  // With a single slot the second shot has to reuse the first projectile.
  sizes.bullets = 1;
  MeteorScene m(sizes);
  BulletMove& first = Fire(m, {0, {}, 9});
  first.DestoryBullet();
  BulletMove& again = Fire(m, {7, {}, 9});  // a code that sets no launch velocity
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(again).velocity));
}

struct DamageCase {
  double power;
  float defense, super;
  double damage;
};

class Hit : public testing::TestWithParam<DamageCase> {};

TEST_P(Hit, AppliesTheDamageRuleAndIsSpentThenEndsWithItsSmoke) {
  const DamageCase& c = GetParam();
  MeteorScene m;
  MobMove& mob = Sitting(m, {10, 0, 0}, 1000, c.defense);
  // Fired with speed 0 right on top of the meteor, so the first step already reports the contact.
  BulletMove& b = Fire(m, {0, {10, 0, 0}, 0, c.power, c.super});
  m.Step();
  EXPECT_DOUBLE_EQ(mob.HPPoint, 1000 - c.damage);
  EXPECT_EQ(mob.LastHitBy, "A");
  // A hit only sets the remaining life to 0; the next step ends the projectile and releases its
  // smoke.
  EXPECT_EQ(b.LifeTime, 0);
  EXPECT_TRUE(b.Using) << "spent, it goes at its next step";

  m.Step();
  EXPECT_FALSE(b.Using);
  EXPECT_FALSE(b.gameObject().activeSelf());
  ASSERT_EQ(m.Smokes().size(), 1u);
  const SmokeMove& puff = *m.Smokes()[0];
  EXPECT_EQ(puff.Body->GetComponent<eng::SpriteRenderer>()->sprite, m.smokes->Smokes_Img[1]);
  EXPECT_EQ(puff.Body->GetComponent<eng::SpriteRenderer>()->tint, m.smokes->Smokes_Clr[2]);
  EXPECT_EQ(puff.gameObject().transform().localScale.x, 1);
}

// Damage is Power × (Defense + Super) with the factor held at 1: 100 × 0.75 = 75, then 1.25 is cut
// to 1 and gives 100, and 0 gives nothing.
INSTANTIATE_TEST_SUITE_P(BulletMove, Hit,
                         testing::Values(DamageCase{100, 0.5f, 0.25f, 75}, DamageCase{100, 0.75f, 0.5f, 100},
                                         DamageCase{100, 0, 0, 0}));

TEST(BulletMove, OverlappingTwoMeteorsItDamagesOnlyTheFirstReported) {
  MeteorScene m;
  MobMove& a = Sitting(m, {10, 0, 0});
  MobMove& b = Sitting(m, {10, 0, 0});
  Fire(m, {0, {10, 0, 0}});
  m.Step();
  // Either meteor may be reported first, so the test checks the sum: 2000 less one hit of 100.
  EXPECT_DOUBLE_EQ(a.HPPoint + b.HPPoint, 1900);
}

TEST(BulletMove, AMeteorAlreadyDownNeitherStopsAProjectileNorTakesItsDamage) {
  MeteorScene m;
  MobMove& mob = Sitting(m, {10, 0, 0}, 50);
  BulletMove& first = Fire(m, {0, {10, 0, 0}});
  BulletMove& second = Fire(m, {0, {10, 0, 0}});
  m.Step();
  // The first hit takes 50 to -50; a second would have made it -150.
  EXPECT_DOUBLE_EQ(mob.HPPoint, -50) << "one hit only";
  EXPECT_EQ((first.LifeTime == 0) + (second.LifeTime == 0), 1) << "the other flies on";
}

TEST(BulletMove, AFreezingHitFreezesButNeverRenewsARunningFreeze) {
  struct Row {
    float iceBefore, iceAfter;
  };
  // An unfrozen meteor gets the full 2 seconds. One with 0.5 left just loses a step, 0.5 - 0.02 =
  // 0.48.
  for (const Row& row : {Row{0, 2}, Row{0.5f, 0.48f}}) {
    MeteorScene m;
    MobMove& mob = Sitting(m, {10, 0, 0});
    mob.IceTime = row.iceBefore;
    Fire(m, {0, {10, 0, 0}, 0, 100, 0, 2});
    m.Step();
    EXPECT_FLOAT_EQ(mob.IceTime, row.iceAfter) << row.iceBefore;
    EXPECT_DOUBLE_EQ(mob.HPPoint, 900) << "the damage comes either way";
  }
}

TEST(BulletMove, AnExplodingProjectileExplodesAStepAfterAHitWhereItWas) {
  MeteorScene m;
  MobMove& mob = Sitting(m, {10, 0, 0});
  Fire(m, {2, {10, 0, 0}, 0, 100, 0.25f});
  m.Step();
  EXPECT_DOUBLE_EQ(mob.HPPoint, 900);
  EXPECT_EQ(Explosions(m), 0);
  m.Step();
  ASSERT_EQ(Explosions(m), 1);
  m.Step();
  // The hit took 100 and the explosion takes another 50. It needs a step of its own: created in
  // the second step, it deals damage in the third.
  EXPECT_DOUBLE_EQ(mob.HPPoint, 850) << "the explosion deals Power × BoomRate once";
  m.Step(3);
  EXPECT_DOUBLE_EQ(mob.HPPoint, 850);
}

TEST(BulletMove, AnExplodingProjectileThatHitsNothingExplodesWhenItsSecondIsUp) {
  MeteorScene m;
  BulletMove& b = Fire(m, {2, {-20, -20, 0}});
  int steps = 0;
  while (b.Using && steps < 100) {
    EXPECT_EQ(Explosions(m), 0);
    m.Step();
    ++steps;
  }
  // One second is 50 steps, plus the one that finds the time used up; the tolerance covers
  // rounding in the countdown.
  EXPECT_NEAR(steps, 51, 1);
  EXPECT_EQ(Explosions(m), 1);
  // Counted while the explosion still exists, so one object fewer afterwards means that it was
  // removed and not just hidden.
  const size_t objects = m.s().ObjectCount();
  m.s().Frame(meteors_test::kBoomSeconds + 0.05);  // its animation's end removes it
  EXPECT_EQ(Explosions(m), 0);
  EXPECT_EQ(m.s().ObjectCount(), objects - 1);
}

TEST(BoomMove, ReachesRangePlusTwiceTheSizeInThePlaneAndSmokesEachMeteorItHits) {
  MeteorScene m;
  // The centre lies at z 5 and the meteors at 0, so counting depth would put the edge one out of
  // reach. A range of 3 gives 3 + 2 × 1 = 5 for size 1 and 3 + 2 × 4 = 11 for size 4, the exact
  // distances of edge and big; beyond stands at 5.1.
  const core::Vec3 centre{20, 20, 5};
  MobMove& edge = Sitting(m, {25, 20, 0});
  edge.Size = 1;
  MobMove& beyond = Sitting(m, {20, 25.1f, 0});
  beyond.Size = 1;
  MobMove& big = Sitting(m, {9, 20, 0});
  big.Size = 4;
  BoomMove& boom = *m.s().Instantiate(*m.boomTemplate, centre, 0).GetComponent<BoomMove>();
  boom.Power = 100;
  boom.Super = 0;
  boom.Group = "C";
  m.Step();

  EXPECT_DOUBLE_EQ(edge.HPPoint, 900);
  EXPECT_DOUBLE_EQ(beyond.HPPoint, 1000);
  EXPECT_DOUBLE_EQ(big.HPPoint, 900);
  EXPECT_EQ(big.LastHitBy, "C");
  std::vector<float> sizes;
  for (const SmokeMove* puff : m.Smokes()) sizes.push_back(puff->gameObject().transform().localScale.x);
  // Two puffs for two hits; the meteor out of reach gets none.
  EXPECT_EQ(sizes, (std::vector<float>{1, 2}));
}

TEST(BulletMove, AHomingProjectileCreepsForHalfASecondThenChasesARandomMeteorAtFullSpeed) {
  MeteorScene m;
  MobMove& target = Sitting(m, {0, 30, 0});
  BulletMove& b = Fire(m, {1, {}, 9, 100, 0, 0, 90});
  int picked = -1, chasing = -1;
  for (int step = 1; step <= 40 && chasing < 0; ++step) {
    m.Step();
    const float speed = m.BodyOf(b).velocity.Magnitude();
    if (picked < 0 && b.TargetMob) picked = step;
    // Only speeds near 3 and 9 occur, so 8.9 separates creeping from chasing and leaves room for
    // rounding.
    if (speed > 8.9f) {
      chasing = step;
    } else {
      EXPECT_NEAR(speed, 3, 1e-4) << "step " << step;
    }
  }
  // Half a second is 25 steps, with some room for rounding; full speed comes one step after the
  // pick.
  EXPECT_GE(picked, 25);
  EXPECT_LE(picked, 27);
  EXPECT_EQ(chasing, picked + 1);
  EXPECT_EQ(b.TargetMob.Get(), &target.gameObject());

  m.Place(target, {15, 30, 0});  // re-aimed every step, no turn limit
  m.Step();
  const core::Vec3 toTarget = target.gameObject().transform().Position() - b.gameObject().transform().Position();
  // Some angle remains because the projectile has moved since it took aim in this step.
  EXPECT_LT(core::AngleBetween(m.BodyOf(b).velocity, toTarget), 2);
  EXPECT_NEAR(m.BodyOf(b).velocity.Magnitude(), 9, 1e-4);
}

TEST(BulletMove, AHomingProjectileWithNothingToChaseCreepsOnAndEndsAfterFiveSeconds) {
  MeteorScene m;
  BulletMove& b = Fire(m, {1, {}, 9});
  int steps = 0;
  while (b.Using && steps < 400) {
    EXPECT_NEAR(m.BodyOf(b).velocity.Magnitude(), 3, 1e-4);
    m.Step();
    ++steps;
  }
  // Five seconds make 250 steps, plus the one that ends it. The limit of 400 keeps a failure from
  // looping forever.
  EXPECT_NEAR(steps, 251, 1);
}

TEST(BulletMove, EveryKindStandsStillWhilePausedAndSetsOffAtFullSpeedOnResume) {
  for (int32_t mov : {0, 1, 2}) {
    SCOPED_TRACE(mov);
    MeteorScene m;
    BulletMove& b = Fire(m, {mov, {-20, -20, 0}, 9});
    m.Step(5);
    m.gm->Change(GMMove::ScreenChange::MenuOpened);
    // One step lets the pause take hold before position and timers are noted for comparison.
    m.Step();
    const core::Vec3 at = b.gameObject().transform().Position();
    const float life = b.LifeTime, ready = b.TargetReady;
    m.Step(3);
    EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(b).velocity));
    EXPECT_EQ(b.gameObject().transform().Position(), at);
    EXPECT_EQ(b.LifeTime, life);
    EXPECT_EQ(b.TargetReady, ready);

    m.gm->Change(GMMove::ScreenChange::RunStarted);
    int still = 0;
    do {
      // Counts the steps that leave the projectile standing. After five steps, 0.1 of the 0.5
      // seconds of TargetReady is used, so a homing one stands for the remaining 0.4 seconds,
      // about 20 steps and one more.
      m.Step();
    } while (core::IsZeroVelocity(m.BodyOf(b).velocity) && ++still < 40);
    EXPECT_NEAR(m.BodyOf(b).velocity.y, 9, 1e-4) << "full speed along its angle";
    if (mov == 1) {
      EXPECT_NEAR(still, 21, 1) << "a homing projectile waits for its TargetReady first";
    } else {
      EXPECT_EQ(still, 0);
    }
  }
}

}  // namespace
