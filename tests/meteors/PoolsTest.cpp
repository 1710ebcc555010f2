/*
 * Runs six object pools through a MeteorScene and checks how they make, hand out, take back and
 * reset their copies. A table of function pointers lets the three parameterised tests treat the
 * pools alike: a test sets one capacity, builds the scene from it, asks for copies and then looks
 * at the slots. The capacity has to be set first because the scene takes its sizes when it is
 * constructed. The tests after the suite cover what differs between pools: the stats worked out
 * for a copy, the requests refused and the state a reused copy must lose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;
using meteors_test::PoolSizes;
using Slots = std::vector<eng::Ref<eng::GameObject>>;

// One row per pool: how to size it, ask it for a copy, and put a copy back the way its own behaviour does.
struct PoolCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // GoogleTest accepts there.
  const char* name;
  // A pointer to member, so that one test body can size whichever pool the row is about and leave
  // the other sizes at their defaults.
  int PoolSizes::*capacity;
  void (*request)(MeteorScene&);
  // Hands back the pool's own vector by reference, so a test that fetched it once sees the effect
  // of later requests.
  Slots& (*slots)(MeteorScene&);
  bool (*inUse)(const eng::GameObject&);
  void (*putAway)(MeteorScene&, eng::GameObject&);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// PoolCase. The scene therefore has to be passed in on every call.
const PoolCase kPools[] = {
    {"MobPooling", &PoolSizes::mobs, [](MeteorScene& m) { m.mobs->MakeMob(0, 0); },
     [](MeteorScene& m) -> Slots& { return m.mobs->Mobs; },
     [](const eng::GameObject& o) { return o.GetComponent<MobMove>()->Using; },
     [](MeteorScene&, eng::GameObject& o) { o.GetComponent<MobMove>()->DestoryMob(); }},
    {"KingPool", &PoolSizes::kings, [](MeteorScene& m) { m.kings->MakeMob(0, 0); },
     [](MeteorScene& m) -> Slots& { return m.kings->Mobs; },
     [](const eng::GameObject& o) { return o.GetComponent<MobMove>()->Using; },
     [](MeteorScene&, eng::GameObject& o) { o.GetComponent<MobMove>()->DestoryMob(); }},
    {"StarPooling", &PoolSizes::stars, [](MeteorScene& m) { m.stars->MakeStar(0, 0); },
     [](MeteorScene& m) -> Slots& { return m.stars->Stars; },
     [](const eng::GameObject& o) { return o.GetComponent<StarMove>()->Using; },
     [](MeteorScene&, eng::GameObject& o) { o.GetComponent<StarMove>()->DestoryStar(); }},
    {"SmokePooling", &PoolSizes::smokes, [](MeteorScene& m) { m.smokes->SmokeMob(0, 0, 1, {}); },
     [](MeteorScene& m) -> Slots& { return m.smokes->Smokes; },
     [](const eng::GameObject& o) { return o.GetComponent<SmokeMove>()->Using; },
     [](MeteorScene&, eng::GameObject& o) { o.Invoke("SmokeMove.Die"); }},
    {"TextPooling", &PoolSizes::texts, [](MeteorScene& m) { m.texts->MakeText(core::kTextWhite, "x", {}); },
     [](MeteorScene& m) -> Slots& { return m.texts->Texts; },
     [](const eng::GameObject& o) { return o.GetComponent<TextMove>()->Using; },
     [](MeteorScene& m, eng::GameObject& o) {
       // A text goes back in its own step once its life is used up, so this row needs a step where
       // the others call a method. That step also ages the texts still in use, but by far less
       // than their one second, so they stay taken.
       o.GetComponent<TextMove>()->LifeTime = 0;
       m.Step();
     }},
    {"BulletPooling", &PoolSizes::bullets,
     [](MeteorScene& m) { m.bullets->MakeBullet(0, 1, 1, 10, 0, 0, 0, 0, 0, {}, 0, 0); },
     [](MeteorScene& m) -> Slots& { return m.bullets->Bullets; },
     [](const eng::GameObject& o) { return o.GetComponent<BulletMove>()->Using; },
     [](MeteorScene&, eng::GameObject& o) { o.GetComponent<BulletMove>()->DestoryBullet(); }},
};

// Each TEST_P below runs once per row of kPools and builds a scene of its own, so no pool state
// passes from one row to the next.
class EveryPool : public testing::TestWithParam<PoolCase> {};

TEST_P(EveryPool, MakesItsCopiesAtStartAndPutsThemAway) {
  const PoolCase& pool = GetParam();
  PoolSizes sizes;
  sizes.*pool.capacity = 3;
  MeteorScene m(sizes);
  const Slots& slots = pool.slots(m);
  // A fatal check, because the loop would pass without testing anything if the vector were empty.
  ASSERT_EQ(slots.size(), 3u);
  for (const auto& slot : slots) {
    // Also fatal: the lines after it dereference the slot.
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->activeSelf());
    EXPECT_FALSE(pool.inUse(*slot));
    EXPECT_EQ(slot->parent(), m.s().FindByName("Pool"));
  }
}

TEST_P(EveryPool, AFullPoolDropsTheRequestAndAFreedCopyIsTheLowestTakenNext) {
  const PoolCase& pool = GetParam();
  PoolSizes sizes;
  sizes.*pool.capacity = 3;
  MeteorScene m(sizes);
  const Slots& slots = pool.slots(m);
  // Counted after the scene has made its copies, so a copy made later by a request would show as a
  // difference.
  const size_t objects = m.s().ObjectCount();
  // Four requests meet three slots, so the last one finds nothing free and must be dropped without
  // an error.
  for (int i = 0; i < 4; ++i) pool.request(m);
  for (const auto& slot : slots) EXPECT_TRUE(slot->activeSelf() && pool.inUse(*slot));
  EXPECT_EQ(m.s().ObjectCount(), objects) << "a pool never grows";

  // Slot 2 is freed before slot 1, so a pool that reused copies in the order of their return would
  // hand out slot 2. The next request must take slot 1, the lower index, and leave slot 2 free.
  pool.putAway(m, *slots[2]);
  pool.putAway(m, *slots[1]);
  EXPECT_FALSE(slots[1]->activeSelf() || pool.inUse(*slots[1]));
  pool.request(m);
  EXPECT_TRUE(pool.inUse(*slots[1]));
  EXPECT_FALSE(pool.inUse(*slots[2]));
}

TEST_P(EveryPool, AnEmptyPoolIgnoresEveryRequest) {
  const PoolCase& pool = GetParam();
  PoolSizes sizes;
  // With no slots a search for a free copy ends at once. The requests must then neither fail nor
  // create an object.
  sizes.*pool.capacity = 0;
  MeteorScene m(sizes);
  const size_t objects = m.s().ObjectCount();
  pool.request(m);
  pool.request(m);
  EXPECT_EQ(m.s().ObjectCount(), objects);
}

// The generator names the tests after their rows, so a failure shows the pool and not just an
// index.
INSTANTIATE_TEST_SUITE_P(Pools, EveryPool, testing::ValuesIn(kPools),
                         [](const testing::TestParamInfo<PoolCase>& row) { return std::string(row.param.name); });

TEST(Pools, APoolWithCopiesToMakeButNoTemplateSaysSo) {
  MeteorScene m;
  eng::GameObject& broken = m.s().CreateObject("BrokenGM");
  auto& pool = broken.AddComponent<MobPooling>();
  // Two null slots are copies still to be made, and nothing here gives this pool a template to
  // make them from.
  pool.Mobs.resize(2);
  try {
    m.s().Awake();
    // FAIL records the failure and returns; it is reached only if Awake did not throw.
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    // The text has to name both the component and what it lacks, so that the broken object can be
    // found from the message alone.
    EXPECT_NE(std::string(e.what()).find("MobPooling"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("template"), std::string::npos) << e.what();
  }
}

TEST(MobPooling, KindZeroHitPointsGrowByTheTriangularRuleAndDoubleUpEverySecondLevel) {
  struct Row {
    int level;
    // The hit points expected for a Size of 1; the test multiplies them by the size the meteor
    // really got.
    double perSize;  // Mob_HPa 100, Mob_HPb 10
  };
  // The rows fit (100 + 10 * L(L+1)/2) * max(1, L/2) with L/2 rounded down. Level 3 gives 100 + 60
  // = 160, level 4 gives (100 + 100) * 2 = 400, and level 6 gives (100 + 210) * 3 = 930. The
  // factor thus rises by one every second level from level 4 on.
  const Row rows[] = {{0, 100}, {1, 110}, {2, 130}, {3, 160}, {4, 400}, {5, 500}, {6, 930}};
  MeteorScene m;
  m.mobs->Mob_HPa[0] = 100;
  m.mobs->Mob_HPb[0] = 10;
  for (const Row& row : rows) {
    MobMove& mob = m.MakeMob(0, row.level);
    EXPECT_EQ(mob.HPPoint, std::floor(row.perSize * mob.Size)) << "level " << row.level;
    // Put back before the next row, so the loop needs only one free slot however many rows there
    // are.
    mob.DestoryMob();
  }
  // The same two table values for kind 3 at level 5 give 100 + 10 * 5 = 150, where kind 0 gives
  // 500.
  m.mobs->Mob_HPa[3] = 100;
  m.mobs->Mob_HPb[3] = 10;
  MobMove& other = m.MakeMob(3, 5);
  EXPECT_EQ(other.HPPoint, std::floor(150 * other.Size)) << "other kinds grow linearly";
}

TEST(MobPooling, TheKindPicksThePictureAndTheStatsTheLevelPicksTheTint) {
  MeteorScene m;
  // Each stat is its first table value plus the second times the level. For kind 2 at level 4 the
  // speed is 3 + 0.5 * 4 = 5, the money 0.25 + 0.125 * 4 = 0.75 and the defense 0.5 + 0.0625 * 4 =
  // 0.75. Mob_Max is taken as it stands.
  m.mobs->Mob_Spa[2] = 3;
  m.mobs->Mob_Spb[2] = 0.5f;
  m.mobs->Mob_Mya[2] = 0.25f;
  m.mobs->Mob_Myb[2] = 0.125f;
  m.mobs->Mob_Dfa[2] = 0.5f;
  m.mobs->Mob_Dfb[2] = 0.0625f;
  m.mobs->Mob_Max[2] = 160;
  MobMove& a = m.MakeMob(2, 4);
  // Shares its level with a, while c shares its kind with a. Comparing the pairs shows that the
  // picture depends on the kind alone and the tint on the level alone.
  MobMove& b = m.MakeMob(5, 4);
  MobMove& c = m.MakeMob(2, 6);
  // Returns the renderer by value, so the comparisons work on copies and cannot change the meteor.
  auto sprite = [](const MobMove& mob) { return *mob.gameObject().GetComponent<eng::SpriteRenderer>(); };
  EXPECT_EQ(sprite(a).sprite, m.mobs->Mob_Img[2]);
  EXPECT_EQ(sprite(a).tint, m.mobs->Mob_Clr[4]);
  EXPECT_EQ(sprite(b).tint, sprite(a).tint);
  EXPECT_NE(sprite(b).sprite, sprite(a).sprite);
  EXPECT_EQ(sprite(c).sprite, sprite(a).sprite);
  EXPECT_NE(sprite(c).tint, sprite(a).tint);

  EXPECT_FLOAT_EQ(a.Speed, 5);
  EXPECT_FLOAT_EQ(a.MoneyAdd, 0.75f);
  EXPECT_FLOAT_EQ(a.Defense, 0.75f);
  EXPECT_FLOAT_EQ(a.MaxLY, 160);
  EXPECT_FLOAT_EQ(m.BodyOf(a).velocity.Magnitude(), 5) << "the meteor flies at its table speed";
}

TEST(MobPooling, RequestsOutsideTheTablesTakeNoCopy) {
  MeteorScene m;
  // The indexes have to be checked before a slot is taken. Otherwise a refused request would leave
  // a copy marked as in use, or read past the end of a table. Kind and level are tried separately,
  // and -1 covers the lower end.
  m.mobs->MakeMob(meteors_test::kKinds, 0);
  m.mobs->MakeMob(0, meteors_test::kLevels);
  m.mobs->MakeMob(-1, 0);
  m.kings->MakeMob(5, 0);
  m.stars->MakeStar(1, 0);
  m.smokes->SmokeMob(2, 0, 1, {});
  m.smokes->SmokeMob(0, 5, 1, {});
  EXPECT_TRUE(m.InUse<MobMove>(m.mobs->Mobs).empty());
  EXPECT_TRUE(m.InUse<MobMove>(m.kings->Mobs).empty());
  // A refused request leaves no last-made king for a caller to pick up.
  EXPECT_FALSE(m.kings->LastMade());
  EXPECT_TRUE(m.InUse<StarMove>(m.stars->Stars).empty());
  EXPECT_TRUE(m.Smokes().empty());
}

TEST(MobPooling, AReusedMeteorStartsAFreshLife) {
  PoolSizes sizes;
  // With a single slot the second request can only get the copy that has just died.
  sizes.mobs = 1;
  MeteorScene m(sizes);
  MobMove& first = m.MakeMob();
  // These fields are given worn values on purpose, so that one the pool forgets to reset shows up
  // in the checks below.
  first.Killed = true;
  first.IceTime = 3;
  first.Slow = 0.5f;
  first.LifeTime = 2;
  first.HPPoint = -5;
  m.Step();  // dies by contact: no reward, back to the pool
  // Fatal, because MakeMob would find no free slot if the first life had not ended.
  ASSERT_FALSE(first.Using);

  MobMove& again = m.MakeMob();
  EXPECT_EQ(&again, &first);
  EXPECT_FALSE(again.Killed);
  EXPECT_EQ(again.IceTime, 0);
  EXPECT_EQ(again.Slow, 0);
  EXPECT_EQ(again.LifeTime, 30);
  EXPECT_GT(again.HPPoint, 0);
  // The ice is an object of its own with its own active flag, so it has to be switched off
  // separately from the meteor's fields.
  EXPECT_FALSE(again.Ice->activeSelf());
  // A new meteor starts on a circle of radius FarAway around the origin. The tolerance leaves room
  // for float rounding in its coordinates.
  EXPECT_NEAR(again.gameObject().transform().Position().Magnitude(), again.FarAway, 1e-3);
}

TEST(KingPool, AGiantMeteorLives500SecondsWithoutLevelGrowthAndIsTintedByLev) {
  MeteorScene m;
  m.kings->Mob_HPa[2] = 650'000;
  m.kings->Mob_Dfa[2] = 0.3f;
  // Kind 2 with a second argument of 4. The hit points and defense below come out as the plain
  // table values, so the 4 affects only the tint.
  m.kings->MakeMob(2, 4);
  ASSERT_TRUE(m.kings->LastMade());
  MobMove& king = m.King();
  EXPECT_EQ(m.kings->LastMade().Get(), &king.gameObject());
  EXPECT_EQ(king.LifeTime, 500);
  EXPECT_GE(king.Size, 13);
  EXPECT_LE(king.Size, 15);
  // Multiplied as doubles because the product lies between 8.45 and 9.75 million. A float has no
  // fraction bits left at that size, so it would round to the nearest whole number where floor
  // rounds down.
  EXPECT_EQ(king.HPPoint, std::floor(650'000 * static_cast<double>(king.Size)));
  EXPECT_FLOAT_EQ(king.Defense, 0.3f);
  EXPECT_EQ(king.gameObject().GetComponent<eng::SpriteRenderer>()->tint, m.kings->Mob_Clr[4]);
  EXPECT_EQ(king.gameObject().GetComponent<eng::SpriteRenderer>()->sprite, m.kings->Mob_Img[2]);

  // The first king is still in use, so this request fails. LastMade must then be null, as a caller
  // would otherwise take the old king for a new one.
  m.kings->MakeMob(0, 0);
  EXPECT_FALSE(m.kings->LastMade()) << "the pool is full";
}

TEST(StarPooling, AReusedStarStartsAtRestOnItsCircle) {
  PoolSizes sizes;
  sizes.stars = 1;
  MeteorScene m(sizes);
  m.stars->MakeStar(0, 0);
  StarMove& star = m.Star(0);
  // Lets the star pick up speed. The check after it makes sure there is a velocity to clear, since
  // the rest test below would otherwise prove nothing.
  m.Step(3);
  ASSERT_FALSE(core::IsZeroVelocity(m.BodyOf(star).velocity));
  star.DestoryStar();

  m.stars->MakeStar(0, 0);
  ASSERT_TRUE(star.Using);
  EXPECT_TRUE(core::IsZeroVelocity(m.BodyOf(star).velocity));
  EXPECT_EQ(star.LifeTime, 30);
  EXPECT_FLOAT_EQ(star.Speed, 20);
  EXPECT_FLOAT_EQ(star.MoneyAdd, 0.25f);
  EXPECT_NEAR(star.gameObject().transform().Position().Magnitude(), star.FarAway, 1e-3);
  EXPECT_GE(star.Size, 2);
  EXPECT_LE(star.Size, 4);
  EXPECT_EQ(star.gameObject().transform().localScale, core::Vec3(star.Size, star.Size, 1));
  // Read once, so that the value printed on failure is the one that was tested.
  const float spin = m.BodyOf(star).angularVelocity;
  EXPECT_TRUE(spin >= 100 && spin <= 250) << spin;
}

TEST(SmokePooling, APuffTakesItsPlaceSizePictureAndTintAndReplaysItsAnimation) {
  MeteorScene m;
  // The arguments are picture 1, tint 3, size 2.5 and the place. All differ from their defaults or
  // from each other, so mixed-up arguments would be noticed.
  m.smokes->SmokeMob(1, 3, 2.5f, {4, -2, 0});
  ASSERT_EQ(m.Smokes().size(), 1u);
  SmokeMove& smoke = *m.Smokes()[0];
  eng::GameObject& copy = smoke.gameObject();
  EXPECT_EQ(copy.transform().Position(), core::Vec3(4, -2, 0));
  EXPECT_EQ(copy.transform().localScale, core::Vec3(2.5f, 2.5f, 1));
  // The picture sits on the Body object, while place and scale belong to the copy that holds it.
  const auto& body = *smoke.Body->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(body.sprite, m.smokes->Smokes_Img[1]);
  EXPECT_EQ(body.tint, m.smokes->Smokes_Clr[3]);

  m.s().Frame(meteors_test::kSmokeSeconds + 0.05);  // the clip's end event puts it away
  EXPECT_FALSE(smoke.Using);
  EXPECT_FALSE(copy.activeSelf());
  smoke.Invoke("Die");  // not in use: nothing
  EXPECT_FALSE(copy.activeSelf());

  m.smokes->SmokeMob(0, 0, 1, {});
  ASSERT_TRUE(smoke.Using) << "the lowest free copy is handed out again";
  // A clip that has ended stays at its end and fires no second event. Without a restart the reused
  // puff would never go back to the pool.
  EXPECT_EQ(copy.GetComponent<eng::Animator>()->StateTime(), 0) << "its animation starts from the beginning";
  // Two frames of 0.6 clip lengths: the first leaves the puff in play, the second takes it to 1.2
  // lengths and past the end event.
  m.s().Frame(meteors_test::kSmokeSeconds * 0.6);
  EXPECT_TRUE(smoke.Using);
  m.s().Frame(meteors_test::kSmokeSeconds * 0.6);
  EXPECT_FALSE(smoke.Using) << "and ends once more with its event";
}

TEST(TextPooling, ATextTakesItsPlaceColourAndWordsForOneSecond) {
  MeteorScene m;
  // Colour, words and place are checked apart from each other; the life of 1 is what TextMove then
  // counts down.
  m.texts->MakeText(core::kTextYellow, "210원", {1, 2, 0});
  ASSERT_EQ(m.Texts().size(), 1u);
  const eng::WorldText& text = *m.Texts()[0];
  EXPECT_EQ(text.text, "210원");
  EXPECT_EQ(text.color, core::kTextYellow);
  EXPECT_EQ(text.gameObject().transform().Position(), core::Vec3(1, 2, 0));
  EXPECT_EQ(text.gameObject().GetComponent<TextMove>()->LifeTime, 1);
}

}  // namespace
