/*
 * Checks small platform pieces that need little or no scene: splitting action names, camera
 * mapping, per-frame input, sprite ids, per-scene shared objects and audio sources. Each test
 * builds what it needs, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Actions.hpp"
#include "platform/Audio.hpp"
#include "platform/Input.hpp"
#include "platform/Render.hpp"

namespace enginetest {
namespace {

TEST(SplitActionTest, SplitsTypeAndMethod) {
  using P = std::pair<std::string_view, std::string_view>;
  // The part before the dot is the type and the rest the method; without a dot the whole text is
  // the method and the type stays empty.
  EXPECT_EQ(eng::SplitAction("GMMove.MainStart"), (P{"GMMove", "MainStart"}));
  EXPECT_EQ(eng::SplitAction("MainStart"), (P{"", "MainStart"}));
  EXPECT_EQ(eng::SplitAction(""), (P{"", ""}));
}

TEST(CameraTest, ScreenMapsToTheWorldAroundTheCentre) {
  const eng::Camera camera;  // 40 units up and down on 540 × 960: 12 pixels a unit
  struct Case {
    core::Vec2 screen;
    core::Vec3 world;
  };
  // Screen y grows downwards and world y upwards, so the top edge, 0, maps to +40. For x, 390 is
  // 120 pixels right of the centre, and 120 / 12 = 10 units.
  const Case cases[] = {{{270, 480}, {0, 0}}, {{270, 0}, {0, 40}}, {{270, 960}, {0, -40}}, {{390, 480}, {10, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(camera.ScreenToWorld(c.screen), c.world) << c.screen.x << "," << c.screen.y;
    EXPECT_EQ(camera.WorldToScreen(c.world), c.screen);
  }
}

TEST(InputTest, EndFrameClearsTheFramesEventsAndKeepsThePointer) {
  eng::Input input;
  input.Press(eng::Key::Back);
  input.typed = "1";
  input.pointerScreen = {10, 20};
  // Key presses and typed text belong to one frame and would act again in the next if they stayed;
  // the pointer is a position and holds until it moves.
  input.EndFrame();
  EXPECT_FALSE(input.BackDown());
  EXPECT_TRUE(input.typed.empty());
  EXPECT_EQ(input.pointerScreen, (core::Vec2{10, 20}));
}

TEST(SpriteTest, NamesInternToStableIds) {
  const eng::SpriteId ship = eng::InternSprite("test_ship");
  EXPECT_EQ(eng::InternSprite("test_ship"), ship);
  EXPECT_NE(eng::InternSprite("test_meteor"), ship);
  EXPECT_EQ(eng::SpriteName(ship), "test_ship");
  EXPECT_EQ(eng::SpriteName(eng::kNoSprite), "");
  // The empty name and kNoSprite stand for each other in both directions, so a missing sprite
  // needs no id of its own.
  EXPECT_EQ(eng::InternSprite(""), eng::kNoSprite);
}

struct SharedCounts {
  int hits = 0;
  std::vector<int> list;
};
struct SharedName {
  std::string name;
};

// Shared creates the object on first use and hands back the same one afterwards, apart for each
// scene: the 3 hits set in `first` must not show in `second`, which starts from 0.
TEST(SceneSharedTest, OneValueInitialisedObjectPerTypeAndScene) {
  eng::Services services;
  eng::Scene first(services), second(services);
  EXPECT_EQ(first.Shared<SharedCounts>().hits, 0);
  first.Shared<SharedCounts>().hits = 3;
  first.Shared<SharedCounts>().list.push_back(1);
  second.Shared<SharedName>().name = "two";  // a type first met in another scene
  first.Shared<SharedName>().name = "one";
  EXPECT_EQ(&first.Shared<SharedCounts>(), &first.Shared<SharedCounts>());
  EXPECT_EQ(first.Shared<SharedCounts>().hits, 3);
  EXPECT_EQ(first.Shared<SharedCounts>().list.size(), 1u);
  EXPECT_EQ(second.Shared<SharedCounts>().hits, 0);
  EXPECT_EQ(first.Shared<SharedName>().name, "one");
  EXPECT_EQ(second.Shared<SharedName>().name, "two");
}

TEST(AudioSourceTest, PlayCountsEveryCallAndSoundsOnlyUnmuted) {
  eng::Services services;
  eng::RecordingAudio device;
  services.audio = &device;
  eng::Scene scene(services);
  auto& source = scene.CreateObject("Finish").AddComponent<eng::AudioSource>();
  source.clip = "boom";
  source.Play();
  source.mute = true;
  source.Play();
  // playCount rises on muted calls too, while the device hears only the first; a test can
  // therefore count sounds without any device.
  EXPECT_EQ(source.playCount, 2);
  EXPECT_EQ(device.played, std::vector<std::string>{"boom"});
  services.audio = nullptr;
  source.mute = false;
  source.Play();  // no device: counted, not sounded
  EXPECT_EQ(source.playCount, 3);
}

}  // namespace
}  // namespace enginetest
