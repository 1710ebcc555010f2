/*
 * Checks how a game object finds its components by type and how a text action such as "Probe.Ping"
 * reaches a behaviour. Both tests build an object in the fixture's scene and depend on the order
 * in which components are added, because a lookup with several matches answers with the first.
 * Other counts its own calls, Probe's calls are read back from the fixture's log, and LoudProbe is
 * there to be found through its base type.
 */
#include "EngineFixture.hpp"
#include "platform/Render.hpp"

namespace enginetest {
namespace {

// A second behaviour class, and one derived from Probe, to tell the lookups apart.
class Other : public eng::BehaviourOf<Other> {
 public:
  static constexpr std::string_view kTypeName = "Other";
  int pongs = 0;
  bool Invoke(std::string_view method) override {
    // False means this class has no such method, so an unqualified Invoke can go on to the next
    // behaviour.
    if (method != "Pong") return false;
    ++pongs;
    return true;
  }
};
class LoudProbe : public Probe {
 public:
  using Probe::Probe;
  // Copies through LoudProbe's own copy constructor, so a clone keeps the derived type. The caller
  // owns it.
  std::unique_ptr<eng::Component> Clone() const override { return std::make_unique<LoudProbe>(*this); }
};

using GameObjectTest = SceneTest;

TEST_F(GameObjectTest, GetComponentFindsTheFirstOfATypeOrOfADerivedType) {
  eng::GameObject& object = scene.CreateObject("O");
  auto& sprite = object.AddComponent<eng::SpriteRenderer>();
  auto& other = object.AddComponent<Other>();
  // Has to be added before the plain Probe, or the lookup for Probe below would find that one
  // instead.
  auto& loud = object.AddComponent<LoudProbe>(&log);
  auto& probe = object.AddComponent<Probe>(&log);
  eng::GameObject& child = scene.CreateObject("Child", "", &object);
  auto& text = child.AddComponent<eng::WorldText>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
    EXPECT_EQ(object.GetComponent<eng::SpriteRenderer>(), &sprite);
    EXPECT_EQ(object.GetComponent<Other>(), &other);
    EXPECT_EQ(object.GetComponent<Probe>(), &loud) << "a derived type counts";
    EXPECT_EQ(object.GetComponent<LoudProbe>(), &loud);
    EXPECT_EQ(object.GetComponent<eng::Behaviour>(), &other);
    EXPECT_EQ(object.GetComponent<eng::Collider>(), nullptr);
    EXPECT_EQ(object.GetComponentInChildren<eng::WorldText>(), &text);
  }
  EXPECT_EQ(object.IndexOf(probe), 3u);
  EXPECT_EQ(object.ComponentAt(3), &probe);
  // The object has four components, so index 9 is past the end and gives null.
  EXPECT_EQ(object.ComponentAt(9), nullptr);
}

TEST_F(GameObjectTest, InvokeRunsOnTheFirstBehaviourOfTheTypeOrTheFirstThatHasTheMethod) {
  eng::GameObject& object = scene.CreateObject("O");
  auto& other = object.AddComponent<Other>();
  object.AddComponent<Probe>(&log);
  EXPECT_TRUE(object.Invoke("Probe.Ping"));
  EXPECT_TRUE(object.Invoke("Ping")) << "unqualified: the first behaviour that has it";
  // Both calls ended in Probe, the unqualified one after Other had turned "Ping" down.
  EXPECT_EQ(Only("Ping").size(), 2u);
  EXPECT_TRUE(object.Invoke("Other.Pong"));
  EXPECT_FALSE(object.Invoke("Other.Ping")) << "qualified: only that type is asked";
  EXPECT_FALSE(object.Invoke("Missing.Ping"));
  EXPECT_EQ(other.pongs, 1);
}

}  // namespace
}  // namespace enginetest
