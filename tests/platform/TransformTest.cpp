/*
 * Tests how transforms combine along a parent chain, what reparenting keeps, and how bodies move
 * objects in fixed steps. The fixture sets up a turned and scaled parent with one child, and most
 * tests compare the child's world values with results worked out by hand. Body motion is given in
 * world space, so it must come out the same whatever the parent's rotation. Within a step the
 * hooks run first, then the bodies move one after another.
 */
#include "EngineFixture.hpp"

namespace enginetest {
namespace {

void ExpectNear(core::Vec3 actual, core::Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

class TransformTest : public SceneTest {
 protected:
  // The members declared below are already built when this body runs. The child's world position
  // follows from these values: (1, 0) scaled by 2 is (2, 0), turned by 90 degrees is (0, 2), and
  // moved by the parent is (10, 2).
  TransformTest() {
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = 90;
    parent.transform().localScale = {2, 2, 1};
    child.transform().localPosition = {1, 0, 0};
  }
  // `parent` must stay declared before `child`, whose initializer uses it.
  eng::GameObject& parent = scene.CreateObject("Parent");
  eng::GameObject& child = scene.CreateObject("Child", "", &parent);
};

TEST_F(TransformTest, WorldValuesComposeTheParentChain) {
  ExpectNear(child.transform().Position(), {10, 2, 0}, "scaled, turned, moved");
  EXPECT_FLOAT_EQ(child.transform().Rotation(), 90);
  EXPECT_EQ(child.transform().LossyScale(), (core::Vec3{2, 2, 1}));
  const core::Vec3 world{3, -4, 0};
  ExpectNear(child.transform().TransformPoint(child.transform().InverseTransformPoint(world)), world, "round trip");

  child.transform().SetPosition({0, 0, 0});
  ExpectNear(child.transform().Position(), {0, 0, 0}, "set in world space");
  child.transform().SetRotation(30);
  // The world rotation of 30 under a parent at 90 is stored as 30 - 90 = -60.
  EXPECT_FLOAT_EQ(child.transform().localRotation, -60);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAsked) {
  child.SetParent(nullptr);
  ExpectNear(child.transform().Position(), {10, 2, 0}, "kept world position");
  EXPECT_FLOAT_EQ(child.transform().Rotation(), 90);
  EXPECT_EQ(child.transform().localScale, (core::Vec3{2, 2, 1}));
  EXPECT_TRUE(parent.children().empty());

  child.SetParent(&parent, false);
  // The old world values, now local, are kept as they are, so the child jumps in the world: (10,
  // 2) scaled is (20, 4), turned is (-4, 20), and moved is (6, 20).
  ExpectNear(child.transform().localPosition, {10, 2, 0}, "local values kept");
  EXPECT_EQ(parent.children().size(), 1u);
}

TEST_F(TransformTest, ReparentingRefusesCyclesAndTemplateMixing) {
  EXPECT_THROW(parent.SetParent(&child), std::logic_error);
  eng::GameObject& templ = scene.CreateTemplate("Template");
  EXPECT_THROW(child.SetParent(&templ), std::logic_error);
  // A refused call must leave the hierarchy as it was.
  EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, BodiesMoveByTheirVelocitiesAfterTheStepHooks) {
  auto& body = child.AddComponent<eng::Body>();
  body.velocity = {5, 0, 0};
  body.angularVelocity = 90;
  core::Vec3 seenInHook{};
  child.AddComponent<Probe>(nullptr, [&](Probe& self, std::string_view hook, eng::Collider*) {
    // The step count is still 0 while the first step's hooks run. If the hook never ran,
    // `seenInHook` would stay at the origin and differ from `start`.
    if (hook == "Fixed" && self.scene().FixedStepCount() == 0) seenInHook = self.gameObject().transform().Position();
  });
  scene.Awake();
  const core::Vec3 start = child.transform().Position();
  for (int i = 0; i < 50; ++i) scene.FixedStep();  // one second
  ExpectNear(seenInHook, start, "the first step's hook runs before its motion");
  ExpectNear(child.transform().Position(), start + core::Vec3{5, 0, 0}, "moved in world space under a turned parent");
  // Fifty turns of 1.8 degrees add up their rounding, hence a wider tolerance than for the
  // position.
  EXPECT_NEAR(child.transform().Rotation(), 180, 1e-3);
}

TEST_F(TransformTest, BodiesUnderAParentTurnedInTheSameStepMoveInWorldSpace) {
  // A pool at the origin whose first copy was made before it: the copy's step finds the pool unturned,
  // then the pool turns a quarter, then its later copy must move in world space, not in the pool's.
  eng::GameObject& early = scene.CreateObject("Early");
  eng::GameObject& pool = scene.CreateObject("Pool");
  eng::GameObject& late = scene.CreateObject("Late", "", &pool);
  // Creation order stays Early, Pool, Late after this call, and the bodies are expected to move in
  // that order.
  early.SetParent(&pool, false);
  early.AddComponent<eng::Body>().velocity = {50, 0, 0};
  // Dividing by the step length makes the pool turn the full 90 degrees in a single step.
  pool.AddComponent<eng::Body>().angularVelocity = 90 / eng::Scene::kFixedStep;
  late.AddComponent<eng::Body>().velocity = {50, 0, 0};
  scene.FixedStep();
  EXPECT_FLOAT_EQ(pool.transform().Rotation(), 90);
  ExpectNear(late.transform().Position(), {1, 0, 0}, "moved along the world's x");
  ExpectNear(early.transform().Position(), {0, 1, 0}, "moved before the turn, then turned with the pool");
}

TEST_F(TransformTest, InactiveBodiesStayPut) {
  auto& body = child.AddComponent<eng::Body>();
  body.velocity = {5, 0, 0};
  // Only the parent is switched off; the child's body must stop because of its parent.
  parent.SetActive(false);
  const core::Vec3 start = child.transform().Position();
  scene.FixedStep();
  EXPECT_EQ(child.transform().Position(), start);
}

}  // namespace
}  // namespace enginetest
