/*
 * Checks that instantiating a template copies its whole hierarchy, turns references inside it
 * towards the copy and places the copy at a world pose. The fixture builds a template Ufo with two
 * children, an active Gun and an inactive Shield, and a Holder whose references point both into
 * that hierarchy and outside it. Each test then instantiates Ufo and looks at the copy, at the
 * template or at the log of hooks.
 */
#include "EngineFixture.hpp"
#include "platform/Ref.hpp"

namespace enginetest {
namespace {

// Holds the kinds of references a game behaviour keeps into its own hierarchy and outside it.
class Holder : public eng::BehaviourOf<Holder> {
 public:
  static constexpr std::string_view kTypeName = "Holder";
  eng::Ref<eng::GameObject> self, gun, outside;
  eng::Ref<Probe> gunProbe;
  std::vector<eng::Ref<eng::GameObject>> parts;
};

class InstantiateTest : public SceneTest {
 protected:
  InstantiateTest() {
    ufo.transform().localScale = {2, 2, 1};
    auto& holder = ufo.AddComponent<Holder>();
    auto& probe = gun.AddComponent<Probe>(&log);
    holder.self = &ufo;
    holder.gun = &gun;
    holder.outside = &gm;
    holder.gunProbe = &probe;
    // References inside a container must be redirected too, and keep their order.
    holder.parts = {&gun, &ufo};
    // Switched off so that the Probe of a copied shield has to wait for its first activation
    // before OnCreate runs.
    shield.SetActive(false);
    shield.AddComponent<Probe>(&log);
    gun.transform().localPosition = {0, 1, 0};
  }

  // Members are built in the order of declaration: ufo has to exist before gun and shield take it
  // as parent, and all of them before the constructor body uses them.
  eng::GameObject& gm = scene.CreateObject("GM", "GM");
  eng::GameObject& ufo = scene.CreateTemplate("Ufo", "Mob");
  eng::GameObject& gun = scene.CreateTemplate("Gun", "", &ufo);
  eng::GameObject& shield = scene.CreateObject("Shield", "", &ufo);  // under a template: part of it
};

TEST_F(InstantiateTest, ReferencesIntoTheTemplatePointIntoTheCopy) {
  scene.Awake();
  eng::GameObject& copy = scene.Instantiate(ufo, {5, 0, 0}, 90);
  eng::GameObject* copyGun = copy.FindChild("Gun");
  ASSERT_NE(copyGun, nullptr);
  ASSERT_NE(copyGun, &gun);

  const auto& held = *copy.GetComponent<Holder>();
  EXPECT_EQ(held.self.Get(), &copy);
  EXPECT_EQ(held.gun.Get(), copyGun);
  EXPECT_EQ(held.gunProbe.Get(), copyGun->GetComponent<Probe>());
  EXPECT_EQ(held.outside.Get(), &gm) << "references outside the hierarchy are kept";
  ASSERT_EQ(held.parts.size(), 2u);
  EXPECT_EQ(held.parts[0].Get(), copyGun);
  EXPECT_EQ(held.parts[1].Get(), &copy);
  const auto& original = *ufo.GetComponent<Holder>();
  EXPECT_EQ(original.gun.Get(), &gun) << "the template's own references are untouched";

  EXPECT_FALSE(copy.isTemplate());
  EXPECT_FALSE(copyGun->isTemplate());
  EXPECT_TRUE(shield.isTemplate());
  // The template carries the tag "Mob" as well, so this also shows that the search passes over
  // templates.
  EXPECT_EQ(scene.FindWithTag("Mob"), &copy);
  // Placed at the given world pose, keeping the template's scale and the child's local offset.
  EXPECT_EQ(copy.transform().Position(), (core::Vec3{5, 0, 0}));
  // The gun's offset (0, 1) is scaled by 2 to (0, 2) and turned by 90 degrees to (-2, 0), which
  // puts it at x = 3, y = 0.
  EXPECT_FLOAT_EQ(copyGun->transform().Position().x, 5 - 2.0f);
  EXPECT_NEAR(copyGun->transform().Position().y, 0, 1e-5);
}

TEST_F(InstantiateTest, CopyRunsOnCreateAtOnceForItsActiveObjectsAndKeepsActivity) {
  scene.Awake();
  EXPECT_TRUE(log.empty()) << "templates run no hooks";

  eng::GameObject& copy = scene.Instantiate(ufo, {}, 0);
  EXPECT_EQ(log, Lines{"Gun.Create"});
  eng::GameObject* copyShield = copy.FindChild("Shield");
  ASSERT_NE(copyShield, nullptr);
  EXPECT_FALSE(copyShield->activeSelf());

  copyShield->SetActive(true);
  EXPECT_EQ(log, (Lines{"Gun.Create", "Shield.Create"})) << "an inactive copy runs OnCreate at its first activation";
  copyShield->SetActive(false);
  copyShield->SetActive(true);
  EXPECT_EQ(Only("Create").size(), 2u) << "OnCreate runs once";
}

TEST_F(InstantiateTest, CopyUnderAParentSitsAtTheWorldPose) {
  eng::GameObject& pool = scene.CreateObject("Pool");
  pool.transform().localPosition = {10, 0, 0};
  pool.transform().localRotation = 90;
  // The local pose is worked back from the parent: (1, 2) lies at (-9, 2) from the pool, and
  // turning that by -90 degrees gives (2, 9), with a local rotation of 30 - 90 = -60.
  eng::GameObject& copy = scene.Instantiate(ufo, {1, 2, 0}, 30, &pool);
  EXPECT_EQ(copy.parent(), &pool);
  EXPECT_NEAR(copy.transform().Position().x, 1, 1e-5);
  EXPECT_NEAR(copy.transform().Position().y, 2, 1e-5);
  EXPECT_NEAR(copy.transform().Rotation(), 30, 1e-4);
}

}  // namespace
}  // namespace enginetest
