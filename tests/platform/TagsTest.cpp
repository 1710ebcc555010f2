/*
 * Checks the scene's lookups by tag, component type and name while objects are switched on and
 * off, retagged and destroyed. The tests build objects in the fixture's `scene`, change them and
 * compare the pointers a lookup returns with those expected. Activation and retagging must show in
 * the very next lookup, while a destroyed object stays findable until `Frame` has run. The churn
 * test takes its expected result from a plain scan of the scene.
 */
#include "EngineFixture.hpp"

namespace enginetest {
namespace {

class TagsTest : public SceneTest {
 protected:
  std::vector<std::string> MobNames() const {
    std::vector<std::string> names;
    for (eng::GameObject* object : scene.FindAllWithTag("Mob")) names.push_back(object->name());
    return names;
  }
};

TEST_F(TagsTest, FindsOnlyActiveObjectsInCreationOrder) {
  eng::GameObject& pool = scene.CreateObject("Pool");
  eng::GameObject& mobTemplate = scene.CreateTemplate("Template", "Mob");
  std::vector<eng::GameObject*> copies;
  for (int i = 0; i < 4; ++i) {
    // The copies carry the template's tag and sit under `pool`, so each one's visibility depends
    // on its own switch and on the pool's.
    copies.push_back(&scene.Instantiate(mobTemplate, {}, 0, &pool));
    copies.back()->SetActive(false);
  }
  scene.CreateObject("Ship", "Ship");
  EXPECT_TRUE(MobNames().empty()) << "inactive copies and the template are not found";
  EXPECT_EQ(scene.FindWithTag("Mob"), nullptr);

  // Activated out of order, found in creation order.
  copies[3]->SetActive(true);
  copies[1]->SetActive(true);
  std::vector<eng::GameObject*> found;
  scene.FindAllWithTag("Mob", found);
  EXPECT_EQ(found, (std::vector<eng::GameObject*>{copies[1], copies[3]}));
  // The single find returns the earliest created match, `copies[1]`, although `copies[3]` was
  // activated first.
  EXPECT_EQ(scene.FindWithTag("Mob"), copies[1]);

  // A parent's deactivation hides its children; its reactivation brings them back.
  pool.SetActive(false);
  EXPECT_EQ(scene.FindWithTag("Mob"), nullptr);
  pool.SetActive(true);
  scene.FindAllWithTag("Mob", found);
  // `found` still held two pointers before this call, so a size of 2 also shows that the find
  // replaces the vector's contents. Copies 0 and 2 were switched off themselves and stay hidden
  // when the pool returns.
  EXPECT_EQ(found.size(), 2u);

  // Retagging moves an object between the finds.
  copies[1]->SetTag("Star");
  EXPECT_EQ(scene.FindWithTag("Mob"), copies[3]);
  EXPECT_EQ(scene.FindWithTag("Star"), copies[1]);
  EXPECT_EQ(scene.FindWithTag("Ship")->name(), "Ship");
  EXPECT_EQ(scene.FindWithTag("Nothing"), nullptr);
}

TEST_F(TagsTest, FindsStayExactThroughPoolChurn) {
  // Hundreds of copies put away and handed out in a scrambled order, as pools do, some retagged and
  // some destroyed: the find must always equal a scan of the scene.
  eng::GameObject& mobTemplate = scene.CreateTemplate("Template", "Mob");
  mobTemplate.AddComponent<Probe>();
  std::vector<eng::GameObject*> copies;
  for (int i = 0; i < 300; ++i) copies.push_back(&scene.Instantiate(mobTemplate, {}, 0));
  uint32_t state = 1;
  // The fixed start value repeats the same run each time. The shift drops the low bits, which
  // cycle quickly in such a generator and would make `% 4` and `% 8` regular.
  auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
  std::vector<eng::GameObject*> found;
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 150; ++k) {
      eng::GameObject* copy = copies[next() % copies.size()];
      copy->SetActive(round % 2 == 0 ? next() % 4 == 0 : next() % 4 != 0);  // ebb and flow
      if (next() % 8 == 0) copy->SetTag(copy->tag() == "Mob" ? "Star" : "Mob");  // in play or not
    }
    if (round % 10 == 9) {
      // Happens in rounds 9, 19, 29 and 39. The pointer leaves `copies` before the frame ends the
      // object, so later rounds can't pick it.
      scene.Destroy(*copies.back());
      copies.pop_back();
      scene.Frame(0);
    }
    std::vector<eng::GameObject*> expected;
    for (eng::GameObject* object : scene.ObjectsInCreationOrder())
      if (object->activeInHierarchy() && object->tag() == "Mob") expected.push_back(object);
    scene.FindAllWithTag("Mob", found);
    ASSERT_EQ(found, expected) << "round " << round;
    EXPECT_EQ(scene.FindWithTag("Mob"), expected.empty() ? nullptr : expected.front());
    size_t stars = 0;
    for (eng::GameObject* object : scene.ObjectsInCreationOrder())
      stars += object->activeInHierarchy() && object->tag() == "Star";
    EXPECT_EQ(scene.FindAllWithTag("Star").size(), stars) << "round " << round;
  }
}

TEST_F(TagsTest, DestroyedObjectLeavesTheFindAtTheEndOfTheFrame) {
  eng::GameObject& mob = scene.CreateObject("Mob", "Mob");
  scene.Destroy(mob);
  EXPECT_EQ(scene.FindWithTag("Mob"), &mob);
  scene.Frame(0);
  EXPECT_EQ(scene.FindWithTag("Mob"), nullptr);
}

TEST_F(TagsTest, FindObjectOfTypeAndFindByName) {
  // The template and the sleeping object come first, so a type lookup that failed to skip either
  // would not return `probe`. The name lookup differs: it does find an inactive object, but no
  // template.
  scene.CreateTemplate("Hidden").AddComponent<Probe>();
  eng::GameObject& sleeping = scene.CreateObject("Sleeping");
  sleeping.AddComponent<Probe>();
  sleeping.SetActive(false);
  eng::GameObject& awake = scene.CreateObject("Awake");
  auto& probe = awake.AddComponent<Probe>();
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), &probe);
  EXPECT_EQ(scene.FindByName("Sleeping"), &sleeping);
  EXPECT_EQ(scene.FindByName("Hidden"), nullptr);
}

}  // namespace
}  // namespace enginetest
