/*
 * Tests the trigger callbacks of colliders: when Enter, Stay and Exit come, in which order, and to
 * which side. Circles carry a `Probe` that writes each callback to a shared log, and `TriggerStep`
 * runs one fixed step and keeps only the trigger lines. Later tests check the overlap of circles
 * and boxes under rotation, scale and offset. The last ones compare the reported pairs with a
 * check of every pair in crowded scenes. Layers must be set to interact before a step can report
 * their pairs.
 */
#include <algorithm>
#include <random>
#include <set>

#include "EngineFixture.hpp"

namespace enginetest {
namespace {

using eng::Collider;
using eng::Layer;

class TriggerTest : public SceneTest {
 protected:
  TriggerTest() {
    scene.SetLayersInteract(Layer::Mob, Layer::Projectile, true);
  }

  // The name matters, as the log lines are built from it, and the order of the calls matters too:
  // in these tests the object created first is logged first within a pair.
  eng::GameObject& Circle(std::string name, Layer layer, core::Vec3 position, float radius) {
    eng::GameObject& object = scene.CreateObject(std::move(name));
    object.transform().localPosition = position;
    auto& collider = object.AddComponent<Collider>();
    collider.radius = radius;
    collider.layer = layer;
    object.AddComponent<Probe>(&log);
    return object;
  }

  // Trigger lines of one fixed step.
  Lines TriggerStep() {
    // `Step` comes from the base fixture and also returns the lines of other hooks. The trigger
    // lines alone name the other object in brackets, as in "M.Enter(P)".
    Lines lines = Step();
    std::erase_if(lines, [](const std::string& line) {
      return line.find('(') == std::string::npos;  // keep Enter/Stay/Exit, drop the other hooks
    });
    return lines;
  }
};

TEST_F(TriggerTest, EnterOnTheFirstOverlappingStepStayOnEveryOneExitOnSeparation) {
  eng::GameObject& mob = Circle("M", Layer::Mob, {-3, 0, 0}, 0.6f);
  // Motion comes before the overlap check in a step: the mob starts at -3 and the first check sees
  // it at -2. The radii reach 1.2 together, so the pair overlaps at -1, 0 and 1 and is apart again
  // at 2.
  mob.AddComponent<eng::Body>().velocity = {50, 0, 0};  // one unit per step
  Circle("P", Layer::Projectile, {0, 0, 0}, 0.6f);
  scene.Awake();

  // Stay also comes in the step of the Enter, right after it, but not in the step of the Exit.
  const Lines both = {"M.Stay(P)", "P.Stay(M)"};
  const std::vector<Lines> expected = {
      {},                                                              // x = -2
      {"M.Enter(P)", "P.Enter(M)", "M.Stay(P)", "P.Stay(M)"},          // x = -1
      both,                                                            // x = 0
      both,                                                            // x = 1
      {"M.Exit(P)", "P.Exit(M)"},                                      // x = 2
      {},                                                              // x = 3
  };
  for (size_t step = 0; step < expected.size(); ++step) EXPECT_EQ(TriggerStep(), expected[step]) << "step " << step;
}

// Behaviours that take one trigger callback each, and one that takes none beside them.
struct HearsEnter : eng::BehaviourOf<HearsEnter> {
  static constexpr std::string_view kTypeName = "HearsEnter";
  // Borrowed from the test and used without a null check, so it must be set before the first step,
  // and the `Lines` must outlive the scene's callbacks.
  Lines* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back("Enter(" + other.gameObject().name() + ")"); }
};
struct HearsStay : eng::BehaviourOf<HearsStay> {
  static constexpr std::string_view kTypeName = "HearsStay";
  Lines* log = nullptr;
  void OnTriggerStay(Collider& other) override { log->push_back("Stay(" + other.gameObject().name() + ")"); }
};
struct HearsExit : eng::BehaviourOf<HearsExit> {
  static constexpr std::string_view kTypeName = "HearsExit";
  Lines* log = nullptr;
  void OnTriggerExit(Collider& other) override { log->push_back("Exit(" + other.gameObject().name() + ")"); }
};
// Overrides a hook that has nothing to do with triggers, so its presence must not keep the
// neighbouring behaviours from being called.
struct HearsNothing : eng::BehaviourOf<HearsNothing> {
  static constexpr std::string_view kTypeName = "HearsNothing";
  void OnFixedStep() override {}
};

TEST_F(TriggerTest, ABehaviourOverridingOneCallbackHearsIt) {
  Lines heard;
  eng::GameObject& mob = scene.CreateObject("M");
  mob.AddComponent<Collider>().layer = Layer::Mob;
  mob.AddComponent<HearsNothing>();
  // The listeners are added in the reverse of the expected order, so "Enter" before "Stay" in the
  // result comes from the order of the events and not from that of the components.
  mob.AddComponent<HearsExit>().log = &heard;
  mob.AddComponent<HearsStay>().log = &heard;
  mob.AddComponent<HearsEnter>().log = &heard;
  mob.AddComponent<eng::Body>().velocity = {50, 0, 0};  // one unit per step: in, then out
  // The mob keeps the collider's default radius. The expected lines need an overlap at distance 1
  // and none at distance 2, which holds for a default from 0.5 up to, but not including, 1.5.
  Circle("P", Layer::Projectile, {1, 0, 0}, 0.5f);
  scene.Awake();
  for (int step = 0; step < 3; ++step) scene.FixedStep();
  EXPECT_EQ(heard, (Lines{"Enter(P)", "Stay(P)", "Stay(P)", "Exit(P)"}));  // at x = 1, 2, then 3
}

TEST_F(TriggerTest, DeactivationEndsTheOverlapForTheOtherSideOnlyAndReactivationEntersAgain) {
  Circle("M", Layer::Mob, {}, 1);
  eng::GameObject& projectile = Circle("P", Layer::Projectile, {0.5f, 0, 0}, 1);
  scene.Awake();
  // Four lines are an Enter and a Stay for each side.
  EXPECT_EQ(TriggerStep().size(), 4u);

  projectile.SetActive(false);
  // The inactive projectile hears nothing, not even its own Exit. The next step stays silent, so
  // the Exit is reported once only.
  EXPECT_EQ(TriggerStep(), Lines{"M.Exit(P)"});
  EXPECT_EQ(TriggerStep(), Lines{});

  // Recycled at once within a step (a pool): the old overlap exits, the new one enters.
  projectile.SetActive(true);
  EXPECT_EQ(TriggerStep(), (Lines{"M.Enter(P)", "P.Enter(M)", "M.Stay(P)", "P.Stay(M)"}));
  // No step runs between the two calls, yet the overlap must not carry on as if nothing had
  // happened. Both sides are active again by the next step, so both hear the Exit, and it comes
  // before the new Enter.
  projectile.SetActive(false);
  projectile.SetActive(true);
  EXPECT_EQ(TriggerStep(),
            (Lines{"M.Exit(P)", "P.Exit(M)", "M.Enter(P)", "P.Enter(M)", "M.Stay(P)", "P.Stay(M)"}));
}

TEST_F(TriggerTest, DestroyedSideExitsAtTheEndOfTheFrame) {
  Circle("M", Layer::Mob, {}, 1);
  eng::GameObject& projectile = Circle("P", Layer::Projectile, {0.5f, 0, 0}, 1);
  scene.Awake();
  // Opens the overlap, and the clear after it leaves only what the destruction causes in the log.
  scene.Frame(0.02);
  log.clear();

  scene.Destroy(projectile);
  // A frame of zero length is enough: the Exit belongs to the end of the frame and doesn't wait
  // for another fixed step.
  scene.Frame(0);
  EXPECT_EQ(Only("Exit"), Lines{"M.Exit(P)"});
  EXPECT_EQ(TriggerStep(), Lines{});
}

TEST_F(TriggerTest, OnlyInteractingLayersPair) {
  Circle("M1", Layer::Mob, {}, 1);
  Circle("M2", Layer::Mob, {0.5f, 0, 0}, 1);
  Circle("S", Layer::Ship, {0.2f, 0, 0}, 1);
  scene.Awake();
  // The three circles do overlap, with centres at most 0.5 apart and a reach of 2, so the layers
  // alone keep them silent.
  EXPECT_EQ(TriggerStep(), Lines{}) << "mob-mob and ship-mob are off";

  // Takes effect in the next step although the scene is already awake. The pair is named here as
  // Ship with Mob, while the mobs were created first and so lead the log lines.
  scene.SetLayersInteract(Layer::Ship, Layer::Mob, true);
  // Callbacks run pair by pair: M1 and S get their Enter and Stay before M2 gets its Enter. M1 and
  // M2 still don't meet, as Mob with Mob stays off.
  EXPECT_EQ(TriggerStep(), (Lines{"M1.Enter(S)", "S.Enter(M1)", "M1.Stay(S)", "S.Stay(M1)",  //
                                  "M2.Enter(S)", "S.Enter(M2)", "M2.Stay(S)", "S.Stay(M2)"}));
}

TEST_F(TriggerTest, CallbackThatSpendsTheOtherSideSkipsItsRemainingCallbacks) {
  // The projectile is spent on its first hit: put away (a pool) or destroyed (a copy).
  for (const bool destroy : {false, true}) {
    eng::Services caseServices;
    // Each case gets a scene of its own, so nothing of the first projectile reaches the second
    // case. `caseServices` is declared first so that it outlives the scene using it.
    eng::Scene caseScene(caseServices);
    caseScene.SetLayersInteract(Layer::Mob, Layer::Projectile, true);
    Lines lines;
    auto place = [&](const char* name, Layer layer, float x) -> eng::GameObject& {
      eng::GameObject& object = caseScene.CreateObject(name);
      object.transform().localPosition = {x, 0, 0};
      object.AddComponent<Collider>().layer = layer;
      object.AddComponent<Probe>(&lines);
      return object;
    };
    eng::GameObject& first = place("M1", Layer::Mob, -0.5f);
    place("M2", Layer::Mob, 0.5f);
    eng::GameObject& projectile = place("P", Layer::Projectile, 0);
    // Only M1's first `Probe` gets this reaction. It spends the projectile in the middle of the
    // callbacks, before M1's second `Probe`, P and M2 have had their turn.
    first.GetComponent<Probe>()->react = [&](Probe&, std::string_view hook, Collider*) {
      if (hook != "Enter") return;
      if (destroy) caseScene.Destroy(projectile);
      else projectile.SetActive(false);
    };
    // This one must miss the Enter, since the projectile is spent by then, but it still hears the
    // Exit, because the overlap belongs to the whole object. That is why "M1.Exit(P)" is expected
    // twice.
    first.AddComponent<Probe>(&lines);  // a second behaviour on the same object
    caseScene.Awake();
    caseScene.Frame(0.02);  // a destroyed projectile's exit comes at the end of this frame,
    caseScene.Frame(0.02);  // a deactivated one's in the next step
    std::erase_if(lines, [](const std::string& line) { return line.find('(') == std::string::npos; });
    // Nobody else hears about the spent projectile, and M2, which never met it, hears no exit.
    EXPECT_EQ(lines, (Lines{"M1.Enter(P)", "M1.Exit(P)", "M1.Exit(P)"})) << "destroyed: " << destroy;
  }
}

// The cases below fill the fields by position, so a change of their order changes what the tables
// mean.
struct ShapeCase {
  Collider::Shape shape;
  float size;  // radius, or both half extents
  core::Vec3 position;
  float rotation = 0;
  core::Vec3 scale{1, 1, 1};
  core::Vec3 offset{};
  core::Vec2 halfExtents{0, 0};  // overrides `size` for boxes when set
};

// The last rows check the transforms by number. A half extent of 0.5 stretched by 4 reaches x = 2,
// past the circle's near side at 1.9. A scale of -3 counts by its size, so a radius of 0.5 grows
// to 1.5 and, with 0.1 more, reaches the centre at 1.5. An offset of (3, 0) turned by 90 degrees
// lands on (0, 3).
TEST_F(TriggerTest, ShapesOverlapAtTheirWorldTransforms) {
  using S = Collider::Shape;
  struct Case {
    const char* what;
    ShapeCase a, b;
    bool overlap;
  };
  // The box corner lies at (1, 1): a circle at (1.4, 1.4) is 0.57 away, beyond its 0.5, while one
  // at (1.1, 1.1) is 0.14 away, within 0.2. Turned by 45 degrees, the box shows that circle a flat
  // face at distance 1, and its centre is 1.56 out. The thin boxes lie 0.71 apart: sideways they
  // reach only 0.4 together, but lengthwise 2.
  const Case cases[] = {
      {"circles within reach", {S::Circle, 0.6f, {}}, {S::Circle, 0.6f, {1.1f, 0, 0}}, true},
      {"circles apart", {S::Circle, 0.6f, {}}, {S::Circle, 0.6f, {1.3f, 0, 0}}, false},
      {"circle on a box edge", {S::Box, 1, {}}, {S::Circle, 0.5f, {1.3f, 0, 0}}, true},
      {"circle by a box corner, bounds overlapping", {S::Box, 1, {}}, {S::Circle, 0.5f, {1.4f, 1.4f, 0}}, false},
      {"circle at a corner", {S::Box, 1, {}}, {S::Circle, 0.2f, {1.1f, 1.1f, 0}}, true},
      {"the same corner turned away", {S::Box, 1, {}, 45}, {S::Circle, 0.2f, {1.1f, 1.1f, 0}}, false},
      {"turned boxes side by side, bounds overlapping",
       {S::Box, 0, {}, 45, {1, 1, 1}, {}, {1, 0.2f}},
       {S::Box, 0, {-0.5f, 0.5f, 0}, 45, {1, 1, 1}, {}, {1, 0.2f}},
       false},
      {"turned boxes end to end",
       {S::Box, 0, {}, 45, {1, 1, 1}, {}, {1, 0.2f}},
       {S::Box, 0, {0.5f, 0.5f, 0}, 45, {1, 1, 1}, {}, {1, 0.2f}},
       true},
      {"box crossing a turned box", {S::Box, 0, {}, 0, {1, 1, 1}, {}, {2, 0.1f}}, {S::Box, 0, {}, 90, {1, 1, 1}, {}, {2, 0.1f}}, true},
      {"box stretched by its scale", {S::Box, 0.5f, {}, 0, {4, 1, 1}}, {S::Circle, 0.4f, {2.3f, 0, 0}}, true},
      {"circle grown by its larger scale", {S::Circle, 0.5f, {}, 0, {1, -3, 1}}, {S::Circle, 0.1f, {1.5f, 0, 0}}, true},
      {"offset turned with its object", {S::Circle, 0.5f, {}, 90, {1, 1, 1}, {3, 0, 0}}, {S::Circle, 0.5f, {0, 3, 0}}, true},
  };
  for (const Case& c : cases) {
    eng::Services caseServices;
    eng::Scene caseScene(caseServices);
    caseScene.SetLayersInteract(Layer::Mob, Layer::Projectile, true);
    int enters = 0;
    auto place = [&](const ShapeCase& shapeCase, Layer layer) {
      eng::GameObject& object = caseScene.CreateObject("o");
      object.transform().localPosition = shapeCase.position;
      object.transform().localRotation = shapeCase.rotation;
      object.transform().localScale = shapeCase.scale;
      auto& collider = object.AddComponent<Collider>();
      collider.shape = shapeCase.shape;
      collider.radius = shapeCase.size;
      // Zero extents mean that the case gave none, so `size` makes a square box. Cases with
      // extents of their own leave `size` at 0.
      collider.halfExtents = shapeCase.halfExtents == core::Vec2{} ? core::Vec2{shapeCase.size, shapeCase.size} : shapeCase.halfExtents;
      collider.offset = shapeCase.offset;
      collider.layer = layer;
      // Both objects count into `enters`, so an overlap must give exactly 2; a callback to one
      // side alone would give 1 and fail.
      object.AddComponent<Probe>(nullptr, [&](Probe&, std::string_view hook, Collider*) { enters += hook == "Enter"; });
    };
    place(c.a, Layer::Mob);
    place(c.b, Layer::Projectile);
    caseScene.Awake();
    caseScene.FixedStep();
    EXPECT_EQ(enters, c.overlap ? 2 : 0) << c.what;
  }
}

// The index in the vector also serves as the object's name, which lets a log line be traced back
// to its circle.
struct Placed {
  float x, y, r;
  Layer layer;
};

// Makes the fixture's protected helpers and scene public, so that the free function below can use
// them through a reference.
class GridTest : public TriggerTest {
 public:
  using TriggerTest::Circle;
  using TriggerTest::TriggerStep;
  eng::Scene& Scene() { return scene; }
};

// Places the circles (Mob with Projectile, Area with Mob) and checks one step's enters against every pair.
void ExpectEveryOverlapOnce(GridTest& test, const std::vector<Placed>& placed) {
  test.Scene().SetLayersInteract(Layer::Area, Layer::Mob, true);
  for (size_t i = 0; i < placed.size(); ++i)
    test.Circle(std::to_string(i), placed[i].layer, {placed[i].x, placed[i].y, 0}, placed[i].r);
  // Must match the layer pairs switched on: Mob with Projectile in the fixture's constructor, and
  // Area with Mob above. Each pair is tested both ways round, as either circle may come first.
  auto interact = [](Layer a, Layer b) {
    auto is = [&](Layer x, Layer y) { return (a == x && b == y) || (a == y && b == x); };
    return is(Layer::Mob, Layer::Projectile) || is(Layer::Area, Layer::Mob);
  };
  std::multiset<std::string> expected;
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      const float dx = a.x - b.x, dy = a.y - b.y, reach = a.r + b.r;
      // Comparing squares spares the root, and `<=` counts circles that just touch as overlapping.
      // As `j` starts after `i`, the lower index always leads, for example "3.Enter(12)".
      if (interact(a.layer, b.layer) && dx * dx + dy * dy <= reach * reach)
        expected.insert(std::to_string(i) + "." + "Enter(" + std::to_string(j) + ")");
    }
  test.Scene().Awake();
  Lines lines = test.TriggerStep();
  std::multiset<std::string> found;  // a pair reported twice would show
  for (const std::string& line : lines) {
    if (line.find(".Enter(") == std::string::npos) continue;
    // `stoi` stops at the first character that isn't a digit, so "12.Enter(7)" gives 12 here and 7
    // from the part after the bracket.
    const int self = std::stoi(line);
    const int other = std::stoi(line.substr(line.find('(') + 1));
    // An overlap logs one Enter for each side. Keeping the line with the lower index first leaves
    // one per pair, in the form used in `expected`.
    if (self < other) found.insert(line);
  }
  EXPECT_GT(expected.size(), 100u) << "the scene must be dense enough to test something";
  EXPECT_EQ(found, expected);
}

TEST_F(GridTest, FindsExactlyTheOverlappingPairs) {
  // Many sizes (including areas too big for the grid cells) and three layers, checked against every pair.
  std::mt19937 random(7);
  // The standard leaves the exact output of these distributions to the library, so the circles may
  // differ between platforms. The expected pairs are therefore computed from the circles and not
  // written down.
  std::uniform_real_distribution<float> coordinate(-60, 60), small(0.05f, 3), big(20, 45);
  std::vector<Placed> placed;
  for (int i = 0; i < 600; ++i) {
    // Circles 0 to 3 are areas with radii of 20 to 45; after them, indices divisible by 3 are
    // projectiles and the rest mobs.
    const Layer layer = i < 4 ? Layer::Area : (i % 3 == 0 ? Layer::Projectile : Layer::Mob);
    placed.push_back({coordinate(random), coordinate(random), layer == Layer::Area ? big(random) : small(random), layer});
  }
  ExpectEveryOverlapOnce(*this, placed);
}

TEST_F(GridTest, FindsExactlyTheOverlappingPairsOfClustersFarApart) {
  // Clusters a million units apart, on both sides of zero, and strays further out: the grid cannot
  // span them at the colliders' cell size.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spread(-20, 20), size(0.2f, 2.5f);
  const core::Vec2 centres[] = {{0, 0}, {1e6f, 1e6f}, {-1e6f, 3e5f}, {-7e5f, -1e6f}};
  std::vector<Placed> placed;
  for (int i = 0; i < 800; ++i) {
    // Each centre gets 200 circles. The layer goes by `i % 3` and the cluster by `i % 4`, so every
    // cluster holds both layers.
    const core::Vec2 c = centres[i % 4];
    placed.push_back({c.x + spread(random), c.y + spread(random), size(random), i % 3 == 0 ? Layer::Projectile : Layer::Mob});
  }
  // The two strays share one position, so "800.Enter(801)" is among the expected lines. A search
  // that dropped far colliders would miss it.
  placed.push_back({4e7f, -4e7f, 1, Layer::Mob});
  placed.push_back({4e7f, -4e7f, 1, Layer::Projectile});
  ExpectEveryOverlapOnce(*this, placed);
}

}  // namespace
}  // namespace enginetest
