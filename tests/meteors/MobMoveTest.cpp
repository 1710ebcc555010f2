/*
 * Checks how hostile objects live, pay, hurt and die, each test in a fresh MeteorScene. A test
 * sets the distance, the money and the protection, takes a meteor from a pool or by Spawn, brings
 * it down with Shot or puts it on the ship, and steps the scene before reading the wallet, texts,
 * smoke, sounds and counters. Nothing happens until a step runs, so the number of steps is part of
 * what is checked. The movement rules for UFOs and pirates are also tested directly as plain
 * functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "meteors/Manoeuvres.hpp"
#include "meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

core::Vec3 PositionOf(const eng::Component& c) { return c.gameObject().transform().Position(); }

// A meteor that a weapon has just brought down.
MobMove& Shot(MobMove& mob) {
  // Only marks the meteor; the next live step carries out the death. LastHitBy picks the counter
  // that goes up, here kills.basic.
  mob.HPPoint = -1;
  mob.LastHitBy = "basic";
  return mob;
}

// Every object with the hostile tag must carry a MobMove, because the component is used unchecked.
int ActiveUFOBullets(MeteorScene& m) {
  int n = 0;
  for (eng::GameObject* o : m.s().FindAllWithTag(core::kTagMob))
    if (o->GetComponent<MobMove>()->Bullet) ++n;
  return n;
}

// The amount is base * (1 + moneyAdd * min(lightYear, maxLY)), with a base of 10, or 30 while the
// booster burns. For 0.5, 100 and 150 light years that is 10 * (1 + 50) = 510.
struct RewardCase {
  float moneyAdd, maxLY, lightYear, burnTime;
  const char* shown;
  double paid;
};

class KillReward : public testing::TestWithParam<RewardCase> {};

TEST_P(KillReward, PaysTheRewardShownInYellowRoundedHalfToEven) {
  const RewardCase& c = GetParam();
  MeteorScene m;
  m.gm->State().run.LightYear = c.lightYear;
  m.player->State().levels.BurnTime = c.burnTime;
  m.player->State().wallet.Money = 1000;
  MobMove& mob = m.MakeMob();
  mob.MoneyAdd = c.moneyAdd;
  mob.MaxLY = c.maxLY;
  Shot(mob);
  m.Step();

  // The wallet and the text round an exact half differently: 12.5 is paid as 12 but shown as 13,
  // while 17.5 gives 18 in both.
  EXPECT_EQ(m.player->State().wallet.Money, 1000 + c.paid);
  ASSERT_EQ(m.Texts().size(), 1u);
  EXPECT_EQ(m.Texts()[0]->text, c.shown);
  EXPECT_EQ(m.Texts()[0]->color, core::kTextYellow);
  EXPECT_EQ(m.player->State().wallet.KillStones, 1);
  EXPECT_EQ(m.Stat("kills.basic"), 1);
  EXPECT_FALSE(mob.Using);
  EXPECT_FALSE(mob.gameObject().activeSelf());
  ASSERT_EQ(m.Smokes().size(), 1u);
  // A pooled meteor is only switched off when it dies, so its Size can still be read here.
  EXPECT_FLOAT_EQ(m.Smokes()[0]->gameObject().transform().localScale.x, core::EffectSize(mob.Size));
  EXPECT_EQ(m.finishSound->playCount, 1);
}

INSTANTIATE_TEST_SUITE_P(MobMove, KillReward,
                         testing::Values(RewardCase{0.5f, 100, 40, 0, "210원", 210},
                                         RewardCase{0.5f, 100, 150, 0, "510원", 510},   // distance capped
                                         RewardCase{0.5f, 100, 40, 5, "630원", 630},    // booster: base 30
                                         RewardCase{0.25f, 100, 1, 0, "13원", 12},      // 12.5 applied as 12
                                         RewardCase{0.75f, 100, 1, 0, "18원", 18},      // 17.5 applied as 18
                                         RewardCase{10, 1000, 1000, 0, "100,010원", 100'010}));

TEST(MobMove, MoneyGainsStopAtTheCap) {
  MeteorScene m;
  m.gm->State().run.LightYear = 40;
  // 50 below the cap, while the kill is worth 210: the sum would be 500,000,000,160 and is cut to
  // the cap.
  m.player->State().wallet.Money = 499'999'999'950.0;
  Shot(m.MakeMob()).MoneyAdd = 0.5f;
  m.Step();
  EXPECT_EQ(m.player->State().wallet.Money, 500'000'000'000.0);
}

struct ContactCase {
  const char* name;
  float burnTime, barrier;
  double before;
  const char* shown;  // empty: no text
  double after;
};

class ShipContact : public testing::TestWithParam<ContactCase> {};

TEST_P(ShipContact, CostsTheUncappedPenaltyUnlessTheShipIsProtected) {
  const ContactCase& c = GetParam();
  MeteorScene m;
  // Beyond the meteor's MaxLY of 100 on purpose: the penalty of 1,500 follows the full 150 light
  // years, where a reward would stop at 100.
  m.gm->State().run.LightYear = 150;
  m.player->State().wallet.Money = c.before;
  m.player->State().levels.BurnTime = c.burnTime;
  m.gm->State().run.BarrierLeft = c.barrier;
  MobMove& mob = m.MakeMob();
  mob.MoneyAdd = 0.5f;
  mob.MaxLY = 100;
  m.Place(mob, {0.5f, 0, 0});
  m.Step();  // touches the ship: enter and stay in the same step, charged once

  // The contact itself only takes the health and sets Killed; the meteor leaves play in the next
  // step. Killed is what separates this death from a weapon's, so it earns nothing.
  EXPECT_EQ(mob.HPPoint, 0);
  EXPECT_TRUE(mob.Killed);
  EXPECT_EQ(m.player->State().wallet.Money, c.after);
  EXPECT_EQ(m.LastText(), c.shown);
  // Protected cases show no text, and indexing the empty list would be undefined.
  if (*c.shown != '\0') {
    EXPECT_EQ(m.Texts()[0]->color, core::kTextRed);
  }

  m.Step();  // dies: smoke and sound, no reward, no kill
  EXPECT_FALSE(mob.Using);
  EXPECT_EQ(m.player->State().wallet.Money, c.after);
  EXPECT_EQ(m.player->State().wallet.KillStones, 0);
  EXPECT_EQ(m.Smokes().size(), 1u);
  EXPECT_EQ(m.finishSound->playCount, 1);
  // The contact is counted under the booster and the barrier too, although it costs nothing there.
  EXPECT_EQ(m.Stat("contacts"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    MobMove, ShipContact,
    testing::Values(ContactCase{"Unprotected", 0, 0, 10'000, "-1,500원", 8'500},
                    ContactCase{"FloorAtZero", 0, 0, 1'000, "-1,500원", 0},
                    ContactCase{"Booster", 5, 0, 10'000, "", 10'000},
                    ContactCase{"Barrier", 0, 5, 10'000, "", 10'000}),
    [](const testing::TestParamInfo<ContactCase>& row) { return std::string(row.param.name); });

TEST(MobMove, LifeRunsDownBeforeDeathSoALastMomentKillStillPays) {
  MeteorScene m;
  m.gm->State().run.LightYear = 40;
  MobMove& late = Shot(m.MakeMob());
  // Less than one step of 0.02 s: life is used up within this step, yet the kill pays because some
  // was left when the step began. With 0 the meteor just vanishes, without reward, smoke or sound.
  late.LifeTime = 0.01f;
  MobMove& expired = Shot(m.MakeMob());
  expired.LifeTime = 0;
  m.Step();

  EXPECT_EQ(m.player->State().wallet.Money, 210) << "only the kill with life left pays";
  EXPECT_EQ(m.player->State().wallet.KillStones, 1);
  EXPECT_EQ(m.Texts().size(), 1u);
  EXPECT_EQ(m.Smokes().size(), 1u);
  EXPECT_EQ(m.finishSound->playCount, 1);
  EXPECT_FALSE(late.Using);
  EXPECT_FALSE(expired.Using);
  EXPECT_FALSE(expired.gameObject().activeSelf());
}

TEST(MobMove, ARockCarrierPaysOneRockNoMoneyAndIsPaidOnceThoughAFrameRunsSeveralSteps) {
  MeteorScene m;
  m.gm->State().run.LightYear = 40;
  m.player->State().wallet.Money = 100;
  Shot(m.Spawn(*m.bossTemplate));
  // Counted with the rock carrier and its ice already in the scene. The text comes from a pool, so
  // the removal is what changes the count.
  const size_t objects = m.s().ObjectCount();
  // The dead rock carrier stays in the scene until the frame ends, so the later steps of the same
  // frame meet it again and must not pay a second time.
  m.s().Frame(0.1);  // five fixed steps, then the end-of-frame removal

  EXPECT_EQ(m.player->State().wallet.Stone, 1);
  EXPECT_EQ(m.player->State().wallet.KillStones, 1);
  EXPECT_EQ(m.player->State().wallet.Money, 100);
  EXPECT_EQ(m.LastText(), "암석1개");
  const core::Color shown = m.Texts()[0]->color;  // fading by now: compare the colour, not the alpha
  EXPECT_EQ((core::Color{shown.r, shown.g, shown.b, 1}), core::kTextWhite);
  EXPECT_EQ(m.s().ObjectCount(), objects - 2) << "the rock carrier and its ice are destroyed";
}

struct QuestCase {
  const char* name;
  int questArea;
  bool byContact;
  float barrier;
  const char* title;  // empty: no quest call
  int stones;
};

class GiantMeteor : public testing::TestWithParam<QuestCase> {};

// A giant shot down in a quest area wins 70 rocks, outside any area it brings none, and one that
// reaches the ship loses the quest. The barrier spares the ship the penalty but does not save the
// quest.
TEST_P(GiantMeteor, ItsDeathWinsOrLosesTheQuestOfTheArea) {
  const QuestCase& c = GetParam();
  MeteorScene m;
  m.gm->State().run.LightYear = 120;
  m.gm->State().run.QuestArea = c.questArea;
  m.gm->State().run.BarrierLeft = c.barrier;
  m.kings->MakeMob(2, 2);
  MobMove& king = m.King();
  if (c.byContact) {
    m.Place(king, {0.5f, 0, 0});
  } else {
    Shot(king);
  }
  // A contact needs two steps, one to touch and one to die; a giant already shot is gone after the
  // first.
  m.Step(2);

  EXPECT_FALSE(king.Using);
  EXPECT_EQ(m.questEnd->text, c.title);
  EXPECT_EQ(m.player->State().wallet.Stone, c.stones);
  EXPECT_EQ(m.player->State().wallet.KillStones, c.byContact ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    MobMove, GiantMeteor,
    testing::Values(QuestCase{"DestroyedAtJupiter", 3, false, 0, "★ 퀘스트 성공 ★", 70},
                    QuestCase{"DestroyedOutsideAnyArea", 0, false, 0, "", 0},
                    QuestCase{"ReachesTheShip", 3, true, 0, "★ 퀘스트 실패 ★", 0},
                    QuestCase{"ReachesTheShipUnderTheBarrier", 3, true, 5, "★ 퀘스트 실패 ★", 0}),
    [](const testing::TestParamInfo<QuestCase>& row) { return std::string(row.param.name); });

TEST(MobMove, AGiantMeteorWhoseLifeRunsOutCallsNoQuestResult) {
  MeteorScene m;
  m.gm->State().run.QuestArea = 1;
  m.kings->MakeMob(0, 0);
  // Running out of life is neither a win nor a loss, so the result label stays empty even inside a
  // quest area.
  m.King().LifeTime = 0;
  m.Step();
  EXPECT_FALSE(m.King().Using);
  EXPECT_EQ(m.questEnd->text, "");
}

// slow is the lasting slowdown set on the meteor and speedFactor the share of its speed expected
// after the thaw; a slow of 0 means full speed.
struct FreezeCase {
  float slow, speedFactor;
};

class Freeze : public testing::TestWithParam<FreezeCase> {};

TEST_P(Freeze, StopsAtOnceAndSetsOffTowardTheCentreWhenItEnds) {
  MeteorScene m;
  MobMove& mob = m.MakeMob();
  mob.Slow = GetParam().slow;
  // Five steps of 0.02 s: one is run here and four below, all of which must leave the position
  // unchanged.
  mob.IceTime = 0.1f;
  m.Step();
  const core::Vec3 stoppedAt = PositionOf(mob);
  EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(mob).velocity));
  EXPECT_TRUE(mob.Ice->activeSelf());
  const float life = mob.LifeTime;
  m.Step(4);
  EXPECT_EQ(PositionOf(mob), stoppedAt);
  EXPECT_LT(mob.LifeTime, life) << "life runs on while frozen";

  while (mob.IceTime > 0) m.Step();
  // The loop stops as soon as the time has run out; this extra step lets the meteor drop its ice
  // and set off.
  m.Step();
  EXPECT_FALSE(mob.Ice->activeSelf());
  const core::Vec3 v = m.BodyOf(mob).velocity;
  EXPECT_NEAR(v.Magnitude(), mob.Speed * GetParam().speedFactor, 1e-4);
  // The centre is the origin, so the way there is the negated position; a positive dot product
  // means the meteor is heading inward.
  EXPECT_GT(core::Dot(v, stoppedAt * -1.0f), 0) << "toward the centre";
}

INSTANTIATE_TEST_SUITE_P(MobMove, Freeze, testing::Values(FreezeCase{0, 1}, FreezeCase{0.5f, 0.5f}));

TEST(MobMove, AFrozenMeteorCanStillDieAndPay) {
  MeteorScene m;
  m.gm->State().run.LightYear = 40;
  MobMove& mob = m.MakeMob();
  mob.IceTime = 5;
  m.Step();
  Shot(mob);
  m.Step();
  EXPECT_EQ(m.player->State().wallet.Money, 210);
}

TEST(MobMove, WhileTheRunIsPausedNothingMovesRunsDownDiesOrTouches) {
  MeteorScene m;
  m.gm->State().run.LightYear = 40;
  m.player->State().wallet.Money = 5000;
  MobMove& dead = Shot(m.MakeMob());
  MobMove& touching = m.MakeMob();
  m.Place(touching, {0.5f, 0, 0});
  m.gm->Change(GMMove::ScreenChange::MenuOpened);
  m.Step(3);
  EXPECT_TRUE(dead.Using);
  // Exact equality is meant: three paused steps must not take even a fraction off the life of 30.
  EXPECT_EQ(dead.LifeTime, 30);
  EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(dead).velocity));
  EXPECT_GT(touching.HPPoint, 0);
  EXPECT_EQ(m.player->State().wallet.Money, 5000);

  m.gm->Change(GMMove::ScreenChange::RunStarted);
  m.Step();
  EXPECT_FALSE(dead.Using) << "dies at the first live step";
  EXPECT_TRUE(touching.Killed);
}

TEST(MobMove, EachKindDrawsItsSizeScaleAndSpin) {
  struct Row {
    const char* kind;
    float min, max, scaleDivisor;
  };
  MeteorScene m;
  // Size is random, so it is checked against a range, and scale and health are then worked out
  // from the size drawn. A UFO of size 6 is drawn at 6 / 1.5 = 4 and has 600 health.
  auto check = [&](const Row& row, const MobMove& mob, double hpPerSize) {
    SCOPED_TRACE(row.kind);
    EXPECT_GE(mob.Size, row.min);
    EXPECT_LE(mob.Size, row.max);
    EXPECT_FLOAT_EQ(mob.gameObject().transform().localScale.x, mob.Size / row.scaleDivisor);
    EXPECT_EQ(mob.HPPoint, std::floor(hpPerSize * mob.Size));
  };
  m.mobs->Mob_HPa[0] = 10;
  check({"ordinary", 1, 4, 1}, m.MakeMob(), 10);
  m.kings->MakeMob(0, 0);
  check({"giant", 13, 15, 1}, m.King(), 500'000);
  check({"rock carrier", 5, 9, 1}, m.Spawn(*m.bossTemplate), 100);
  check({"UFO", 5, 6, 1.5f}, m.Spawn(*m.ufoTemplate), 100);
  check({"pirate", 5, 6, 1.5f}, m.Spawn(*m.pirateTemplate), 100);
  check({"UFO bullet", 2, 3, 1}, m.Spawn(*m.ufoBulletTemplate), 10);

  const float spin = m.BodyOf(m.Mob(0)).angularVelocity;
  EXPECT_TRUE(spin >= 10 && spin <= 100) << spin;
}

TEST(UFOVelocity, CirclesFromThirtyOutAndDriftsOutwardNearer) {
  struct Row {
    core::Vec3 at;
    core::Vec3 velocity;  // per unit of speed
  };
  const Row rows[] = {
      {{-40, 30, 0}, {0, 0, 0}},        // upper left, 30 or more out: the two terms cancel
      {{-30, 0, 0}, {0, 0, 0}},         // on the left edge of that quarter
      {{-6, 8, 0}, {-0.6f, 0.8f, 0}},   // nearer in: straight away from the centre
      {{0, 20, 0}, {0, 1, 0}},          // straight above: straight up
      {{-30, -40, 0}, {1.2f, 0, 0}},    // lower left
      {{30, -40, 0}, {0, 1.6f, 0}},     // lower right
      {{30, 40, 0}, {-1.2f, 0, 0}},     // upper right
  };
  for (const Row& row : rows) {
    // Called with a speed of 2, so the expected values, given for a speed of 1, are doubled: (1.2,
    // 0) in the lower left becomes (2.4, 0).
    const core::Vec3 v = meteors::UFOVelocity(row.at, 2);
    EXPECT_NEAR(v.x, row.velocity.x * 2, 1e-5) << row.at.x << "," << row.at.y;
    EXPECT_NEAR(v.y, row.velocity.y * 2, 1e-5) << row.at.x << "," << row.at.y;
  }
}

TEST(MobMove, AUFOStandingStillStillFiresBulletsThatFlyAtTheShip) {
  MeteorScene m;
  MobMove& ufo = m.Spawn(*m.ufoTemplate);
  // 50 from the centre in the upper left, where UFOVelocity gives zero, so the UFO stays put and
  // its shots cannot depend on movement.
  m.Place(ufo, {-40, 30, 0});
  m.Step();
  EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(ufo).velocity));
  EXPECT_EQ(ActiveUFOBullets(m), 0);
  while (ActiveUFOBullets(m) == 0 && m.s().GameTime() < 2) m.Step();
  // The limit of 2 s in the loop above keeps a UFO that never fires from hanging the test; this
  // line then fails instead.
  EXPECT_NEAR(m.s().GameTime(), ufo.UFOMax, 0.05) << "first shot when UFOCur runs out";

  const MobMove* bullet = nullptr;
  for (eng::GameObject* o : m.s().FindAllWithTag(core::kTagMob))
    if (o->GetComponent<MobMove>()->Bullet) bullet = o->GetComponent<MobMove>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(m.BodyOf(*bullet).angularVelocity, 600);
  const core::Vec3 v = m.BodyOf(*bullet).velocity;
  EXPECT_NEAR(v.Magnitude(), bullet->Speed, 1e-4);
  // The ship is at the origin, so the line from (-40, 30) to it is (40, -30).
  EXPECT_LT(core::AngleBetween(v, core::Vec3(40, -30, 0)), 1) << "aimed at the ship from where the UFO is";
}

TEST(PirateStartsRight, UpToFiftyRightAboveLeft) {
  EXPECT_TRUE(meteors::PirateStartsRight(0));
  EXPECT_TRUE(meteors::PirateStartsRight(50));
  EXPECT_FALSE(meteors::PirateStartsRight(50.5f));
  EXPECT_FALSE(meteors::PirateStartsRight(100));
}

TEST(MobMove, APirateStartsBelowOnTheSideOfItsRollClimbsAndLeavesAboveForty) {
  MeteorScene m;
  bool sawRight = false, sawLeft = false;
  // Spawns until both sides have been seen, with 30 as the limit; the fixed seed makes the same
  // sides come up each time.
  for (int i = 0; i < 30 && !(sawRight && sawLeft); ++i) {
    // A copy, so drawing from it does not advance the scene's generator. The forecast holds only
    // while the side is the first number a new pirate draws; another draw before it would break
    // this test.
    eng::Random probe = m.services.random;  // the roll the pirate is about to draw
    const bool right = meteors::PirateStartsRight(probe.RangeFloat(0, 100));
    MobMove& pirate = m.Spawn(*m.pirateTemplate);
    const core::Vec3 at = PositionOf(pirate);
    EXPECT_EQ(at.y, -pirate.FarAway);
    if (right) {
      EXPECT_TRUE(at.x >= 20 && at.x <= 40) << at.x;
    } else {
      EXPECT_TRUE(at.x >= -40 && at.x <= -20) << at.x;
    }
    (right ? sawRight : sawLeft) = true;
    pirate.DestoryMob();
  }
  EXPECT_TRUE(sawRight && sawLeft);

  MobMove& pirate = m.Spawn(*m.pirateTemplate);
  m.Step();
  EXPECT_EQ(m.BodyOf(pirate).velocity, core::Vec3(0, pirate.Speed, 0));
  // Just over the limit of 40, and with UFOCur at 0 a shot is due in the same step, so leaving and
  // firing meet.
  m.Place(pirate, {30, 40.5f, 0});
  pirate.UFOCur = 0;
  m.Step();
  EXPECT_FALSE(pirate.gameObject().activeInHierarchy());
  // Steps alone do not remove objects, so the pirate is already inactive but still there to be
  // asked.
  EXPECT_TRUE(pirate.gameObject().destroyPending());
  EXPECT_EQ(ActiveUFOBullets(m), 1) << "the step that sees it leave still fires";
}

}  // namespace
