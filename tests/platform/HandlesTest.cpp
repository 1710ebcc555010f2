/*
 * Checks that references to scene objects read as null once their target is gone, and that a
 * destroy takes effect at the end of the frame. Until then the object and its children are marked
 * as pending, but can still be found and still run their hooks. The tests drive the scene by hand,
 * calling Awake first and then Frame or a single FixedStep.
 */
#include "EngineFixture.hpp"
#include "platform/Ref.hpp"

namespace enginetest {
namespace {

using HandlesTest = SceneTest;

TEST_F(HandlesTest, DestroyedObjectReadsAsGoneAfterTheFrameNotBefore) {
  eng::GameObject& ship = scene.CreateObject("Ship");
  eng::GameObject& gun = scene.CreateObject("Gun", "", &ship);
  auto& gunProbe = gun.AddComponent<Probe>();
  eng::Ref<eng::GameObject> shipRef(&ship);
  eng::Ref<Probe> gunRef(&gunProbe);
  // The destroy comes from game code in a fixed step; the per-frame hook of the same frame still sees it.
  eng::GameObject* seenInFrame = nullptr;
  eng::GameObject& killer = scene.CreateObject("Killer");
  killer.AddComponent<Probe>(nullptr, [&](Probe& self, std::string_view hook, eng::Collider*) {
    // The test of shipRef guards the dereference, since the reference reads as null once the ship
    // is gone.
    if (hook == "Fixed" && shipRef) self.scene().Destroy(*shipRef);
    if (hook == "Frame") seenInFrame = shipRef.Get();
  });
  scene.Awake();

  // The frame must be long enough to hold a fixed step, because the destroy is made there.
  scene.Frame(0.02);

  EXPECT_EQ(seenInFrame, &ship);
  EXPECT_EQ(shipRef.Get(), nullptr);
  EXPECT_EQ(gunRef.Get(), nullptr) << "children go with their parent, components with their object";
  // Get gives null but Unset stays false, so a destroyed target can be told from a reference never
  // assigned.
  EXPECT_FALSE(shipRef.Unset());
  EXPECT_EQ(scene.ObjectCount(), 1u);
  // New objects in the freed slots are not reached through the old handles.
  eng::GameObject& first = scene.CreateObject("First");
  eng::GameObject& second = scene.CreateObject("Second");
  EXPECT_EQ(shipRef.Get(), nullptr);
  EXPECT_EQ(gunRef.Get(), nullptr);
  EXPECT_EQ(eng::Ref<eng::GameObject>(&first).Get(), &first);
  EXPECT_EQ(eng::Ref<eng::GameObject>(&second).Get(), &second);
}

TEST_F(HandlesTest, DestroyPendingObjectStaysAsItIsUntilTheEndOfTheFrame) {
  eng::GameObject& mob = scene.CreateObject("Mob", "Mob");
  mob.AddComponent<Probe>(&log);
  eng::GameObject& child = scene.CreateObject("Child", "", &mob);
  scene.Awake();
  scene.Destroy(mob);

  EXPECT_TRUE(mob.destroyPending());
  EXPECT_TRUE(child.destroyPending());
  EXPECT_EQ(scene.FindWithTag("Mob"), &mob);
  // Drops what Awake logged, so the list below holds the hooks of the fixed step alone.
  log.clear();
  scene.FixedStep();
  EXPECT_EQ(log, (Lines{"Mob.Start", "Mob.Fixed"}));
}

}  // namespace
}  // namespace enginetest
