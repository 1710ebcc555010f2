/*
 * Draws small scenes and checks the picture by reading pixels: single points for colour,
 * rectangles for how much is drawn in them. The tests on texture reuse and skipped drawing instead
 * keep one SdlRenderer over several draws and read its stats, since what they check need not show
 * in the pixels. Canvas positions are pixels of 540 x 960 from the top left; world positions are
 * units of 12 px from the centre, with y up.
 */
#include "platform/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Animator.hpp"
#include "platform/GameServices.hpp"
#include "platform/sdl/SdlFixture.hpp"

namespace {

using sdltest::At;
using sdltest::Brightness;

// Game services that only show a screen.
class ScreenOnlyServices : public eng::GameServices {
 public:
  void Initialize(const eng::ClientConfiguration&) override {}
  void SetDebugLog(bool) override {}
  void Activate() override {}
  bool IsAuthenticated() const override { return true; }
  void Authenticate(std::function<void(bool)>) override {}
  void SignOut() override {}
  std::optional<std::string> PlayerName() const override { return std::nullopt; }
  std::optional<std::string> PlayerImage() const override { return std::nullopt; }
  void ReportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)>) override {}
  void ShowLeaderboards() override { screen = eng::ServicesOverlay{"리더보드", {{"최고 거리", "1,234 광년"}}}; }
  void ShowAchievements() override {}
  void OpenWithAutomaticConflictResolution(const std::string&, eng::DataSource, eng::ConflictStrategy,
                                           std::function<void(eng::RequestStatus, eng::SavedGame)>) override {}
  void CommitUpdate(const eng::SavedGame&, const eng::SavedGameUpdate&, std::vector<uint8_t>,
                    std::function<void(eng::RequestStatus, eng::SavedGame)>) override {}
  void ReadBinaryData(const eng::SavedGame&, std::function<void(eng::RequestStatus, std::vector<uint8_t>)>) override {}
  const eng::ServicesOverlay* Overlay() const override { return screen ? &*screen : nullptr; }
  void CloseOverlay() override { screen.reset(); }
  void Pump(double) override {}
  std::optional<eng::ServicesOverlay> screen;
};

class Renderer : public sdltest::SdlScene {
 protected:
  // Background of the canvas where nothing is drawn.
  uint32_t Background(const eng::sdl::Pixels& p) { return At(p, 2, 2); }
  // How many pixels of a canvas rectangle differ clearly from the background.
  int Changed(const eng::sdl::Pixels& p, int x, int y, int w, int h) {
    // Brightness runs to 765 for white, and a pixel counts when it is more than 60 away from the
    // background in either direction. The reference is the pixel at (2, 2), which a test has to
    // leave undrawn for the count to mean anything.
    const int bg = Brightness(Background(p));
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += std::abs(Brightness(At(p, i, j)) - bg) > 60;
    return n;
  }
  eng::UiImage& Image(eng::GameObject& box, core::Color color) {
    auto& image = box.AddComponent<eng::UiImage>();
    image.color = color;
    return image;
  }
};

// A sprite, a label, an image with a radial fill and two buttons: each stands where it should.
TEST_F(Renderer, SmallSceneDrawsEveryKindOfThing) {
  Sprite("meteor_3", {0, 20}, 6);  // 12 px a unit: 72 px wide around (270, 240)
  auto& label = Box("Label", 20, 560, 500, 60).AddComponent<eng::UiLabel>();
  label.text = "운석 광년";
  label.fontSize = 40;
  auto& radial = Image(Box("Gauge", 200, 680, 100, 100), {1, 0, 0, 1});
  // The gauge spans 200..300 × 680..780 around (250, 730). A quarter fill leaves colour only right
  // of 250 and above 730; the points sampled below lie in three different quadrants.
  radial.fillMethod = eng::FillMethod::Radial360;
  radial.fillAmount = 0.25f;
  eng::GameObject& live = Box("Live", 60, 820, 120, 60);
  Image(live, {0.2f, 0.5f, 1, 1});
  live.AddComponent<eng::UiButton>();
  eng::GameObject& dead = Box("Dead", 300, 820, 120, 60);
  Image(dead, {0.2f, 0.5f, 1, 1});
  dead.AddComponent<eng::UiButton>().interactable = false;

  const auto p = Frame();
  ASSERT_EQ(p.width, 540);
  // The 40 × 40 square sits at the meteor's middle, and three quarters of its 1600 pixels must be
  // marked. The one beside it ends at x 190, clear of the meteor's left edge at 234.
  EXPECT_GT(Changed(p, 250, 220, 40, 40), 1200) << "meteor";
  EXPECT_EQ(Changed(p, 150, 220, 40, 40), 0) << "beside the meteor";
  EXPECT_GT(Changed(p, 150, 570, 240, 40), 300) << "label";
  // A quarter of the gauge: its top-right quadrant only.
  EXPECT_GT(sdltest::Red(At(p, 275, 700)), 200);
  EXPECT_LT(sdltest::Red(At(p, 225, 700)), 40);
  EXPECT_LT(sdltest::Red(At(p, 275, 760)), 40);
  // The button that cannot be pressed is dimmer.
  EXPECT_GT(Brightness(At(p, 120, 850)), Brightness(At(p, 360, 850)) + 60);
}

TEST_F(Renderer, HigherOrderDrawsOnTopThenLaterObjects) {
  // Created first but with the higher order: if creation order alone decided, the blue one would
  // cover it.
  Sprite("barrier", {0, 0}, 10, 1, {1, 0, 0, 1});   // red, drawn over
  Sprite("ui_panel", {0, 0}, 10, 0, {0, 0, 1, 1});  // blue, under
  auto p = Frame();
  const uint32_t front = At(p, 270, 480);
  EXPECT_GT(sdltest::Red(front), sdltest::Blue(front));
}

TEST_F(Renderer, HiddenThingsAreNotDrawn) {
  eng::GameObject& off = Sprite("meteor_0", {0, 0}, 8);
  off.SetActive(false);
  eng::GameObject& faded = Sprite("meteor_1", {10, 0}, 8);
  auto& animator = faded.AddComponent<eng::Animator>();
  eng::AnimClip clip;
  // One key, at time 0 with alpha 0: the object stays active, and the animation alone makes it
  // invisible.
  clip.alpha = {{0, 0}};
  animator.states["Gone"] = clip;
  animator.Play("Gone");
  eng::GameObject& panel = Box("Panel", 0, 0, 540, 960);
  Image(panel, {1, 1, 1, 1});
  panel.SetActive(false);
  auto p = Frame();
  EXPECT_EQ(Changed(p, 0, 0, 540, 960), 0);
}

TEST_F(Renderer, WorldTextAndTheCameraMapping) {
  // 10 units right of the centre = 120 px right at the default camera.
  Sprite("ui_button", {10, 0}, 2);
  eng::GameObject& text = scene.CreateObject("Reward");
  text.transform().SetPosition({0, -20});
  auto& world = text.AddComponent<eng::WorldText>();
  world.text = "+1,234원";
  world.height = 3;
  world.color = core::kTextYellow;
  auto p = Frame();
  // 10 units are 120 px, so the sprite is centred at (390, 480). The mirrored square around x 150
  // must stay empty, which would fail if the x axis were flipped.
  EXPECT_GT(Changed(p, 380, 470, 20, 20), 300);
  EXPECT_EQ(Changed(p, 140, 470, 20, 20), 0);
  EXPECT_GT(Changed(p, 200, 700, 140, 40), 100) << "floating text under the centre";
}

// A world point of the 540 x 960 canvas at the default camera (12 px a unit, y up).
core::Vec3 WorldAt(float x, float y) { return {(x - 270) / 12, (480 - y) / 12, 0}; }

TEST_F(Renderer, FloatingTextsKeepClearOfTheButtonsAboveAndOfTheShip) {
  // Two rows of buttons at the top right (rectangles with nothing drawn, so a text under them would
  // show), a third such rectangle that is hidden, and a ship that keeps texts off it.
  for (float top : {10.0f, 64.0f}) Box("Row", 372, top, 154, 46).GetComponent<eng::UiRect>()->keepsWorldTextsOut = true;
  eng::GameObject& hidden = Box("Hidden", 20, 10, 150, 46);
  hidden.GetComponent<eng::UiRect>()->keepsWorldTextsOut = true;
  hidden.SetActive(false);
  // 4 units are 48 px, so the ship covers 246..294 × 696..744, the square compared at the end.
  Sprite("ship", WorldAt(270, 720), 4).GetComponent<eng::SpriteRenderer>()->keepsWorldTextsOut = true;
  std::vector<eng::GameObject*> texts;
  // One text each at the middle of the upper row, of the hidden rectangle and of the ship. The
  // rows span 10..56 and 64..110, so a text moved just off the first would land on the second and
  // has to go below both.
  for (core::Vec3 at : {WorldAt(449, 33), WorldAt(95, 33), WorldAt(270, 720)}) {
    eng::GameObject& text = scene.CreateObject("Reward");
    text.transform().SetPosition(at);
    auto& world = text.AddComponent<eng::WorldText>();
    world.text = "+1,234원";
    world.height = 2;
    world.color = core::kTextYellow;
    texts.push_back(&text);
  }
  const auto p = Frame();
  EXPECT_EQ(Changed(p, 372, 10, 154, 100), 0) << "nothing under the two rows";
  EXPECT_GT(Changed(p, 372, 110, 154, 40), 100) << "the text stands right below the lower row";
  EXPECT_GT(Changed(p, 20, 10, 150, 46), 100) << "a hidden rectangle keeps nothing out";
  EXPECT_GT(Changed(p, 200, 660, 140, 36), 100) << "the text over the ship shows above it";
  for (eng::GameObject* text : texts) text->SetActive(false);
  const auto bare = Frame();
  for (int y = 696; y < 744; ++y)
    for (int x = 246; x < 294; ++x) ASSERT_EQ(At(p, x, y), At(bare, x, y)) << "the ship is not covered at " << x << "," << y;
}

// A hit's cost and a kill's reward at the ship, both pushed above it, would read as one number: the
// newest (least faded) keeps the place, the older stands whole above it.
TEST_F(Renderer, FloatingTextsAtOnePlaceStackNewestLowest) {
  Sprite("ship", WorldAt(270, 720), 4).GetComponent<eng::SpriteRenderer>()->keepsWorldTextsOut = true;
  const struct {
    const char* words;
    core::Color colour;
  } shown[] = {{"+90원", {1, 0.86f, 0, 0.6f}}, {"-1,282원", {1, 0, 0, 1}}};  // the older first
  for (const auto& t : shown) {
    eng::GameObject& text = scene.CreateObject("Money");
    text.transform().SetPosition(WorldAt(265, 720));
    auto& world = text.AddComponent<eng::WorldText>();
    world.text = t.words;
    world.height = 2;
    world.color = t.colour;
  }
  const auto p = Frame();
  // Each range starts reversed, so a colour that is not found leaves 960 and 0 and fails the
  // assertions below.
  int redTop = 960, redBottom = 0, goldTop = 960, goldBottom = 0;
  for (int y = 500; y < 720; ++y)
    for (int x = 150; x < 390; ++x) {
      const uint32_t c = At(p, x, y);
      // The newest text is opaque red. The older one is gold at an opacity of 0.6, which leaves
      // about 153 of red and 132 of green, so its limits are lower.
      if (sdltest::Red(c) > 200 && sdltest::Green(c) < 60) redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
      if (sdltest::Red(c) > 120 && sdltest::Green(c) > 90 && sdltest::Blue(c) < 60)
        goldTop = std::min(goldTop, y), goldBottom = std::max(goldBottom, y);
    }
  ASSERT_LT(redTop, redBottom);
  ASSERT_LT(goldTop, goldBottom);
  // The ship's top edge is at 696 and y grows downwards, so a bottom beyond 680 is within 16 px of
  // the ship.
  EXPECT_GT(redBottom, 680) << "the newest text stands right above the ship";
  EXPECT_LT(goldBottom, redTop) << "the older one above it, clear of it";
}

TEST_F(Renderer, AFadingFloatingTextKeepsItsDarkRimOverBrightArt) {
  Sprite("explosion", {0, 0}, 40, 0, {1, 0.75f, 0.45f, 1});  // an orange burst behind the text
  eng::GameObject& text = scene.CreateObject("Damage");
  auto& world = text.AddComponent<eng::WorldText>();
  world.text = "-13,800원";
  world.height = 3;
  world.color = {1, 0, 0, 0.5f};  // half way through its fade
  const auto p = Frame();
  int darkest = 765, red = 0;
  for (int y = 455; y < 505; ++y)
    for (int x = 170; x < 370; ++x) {
      const uint32_t c = At(p, x, y);
      darkest = std::min(darkest, Brightness(c));
      // The tint holds the burst's green to about 191; red letters at half opacity bring that down
      // to about 96, under the limit of 110.
      red += sdltest::Red(c) > 200 && sdltest::Green(c) < 110;
    }
  // Taken 10 px above the scanned area. Without bright surroundings the dark pixels found there
  // could be the burst's own and would say nothing about the rim.
  for (int x : {170, 270, 370}) EXPECT_GT(Brightness(At(p, x, 445)), 300) << "the burst is bright around the text";
  EXPECT_LT(darkest, 120) << "the rim stays dark while the letters fade";
  EXPECT_GT(red, 100) << "the letters keep their colour";
}

TEST_F(Renderer, TheCanvasIsLetterboxedIntoAnyOutput) {
  Image(Box("Full", 0, 0, 540, 960), {1, 1, 1, 1});
  struct Case {
    int w, h, x, y, vw, vh;
  };
  // 1000 × 1000 is limited by its height: 540 × 1000 / 960 = 562.5 becomes 563, and the 437 px
  // left over put the canvas at x 218. 540 × 2000 keeps the scale at 1 and centres 960 px with 520
  // above. 270 × 480 has the canvas's own shape and gets no bars.
  for (const Case& c : {Case{1000, 1000, 218, 0, 563, 1000}, Case{540, 2000, 0, 520, 540, 960}, Case{270, 480, 0, 0, 270, 480}}) {
    SCOPED_TRACE(c.w);
    const auto p = Frame(c.w, c.h);
    EXPECT_EQ(Brightness(At(p, c.x + c.vw / 2, c.y + c.vh / 2)), 765) << "inside the canvas";
    if (c.x > 0) {
      EXPECT_EQ(Brightness(At(p, c.x - 2, c.h / 2)), 0) << "side bar";
    }
    if (c.y > 0) {
      EXPECT_EQ(Brightness(At(p, c.w / 2, c.y - 2)), 0) << "top bar";
    }
    const auto v = eng::sdl::FitCanvas(c.w, c.h);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.width, c.vw);
    EXPECT_EQ(v.height, c.vh);
  }
}

TEST_F(Renderer, TheServicesScreenIsDrawnOverEverything) {
  ScreenOnlyServices games;
  services.gameServices = &games;
  const int before = Changed(Frame(), 40, 110, 460, 740);
  games.ShowLeaderboards();
  EXPECT_GT(Changed(Frame(), 40, 110, 460, 740), before + 200);
}

// Two long boards overflow the panel: each shows its top lines, and the player's own line (far down
// the second board) still stands, on its gold band, in the last place shown.
TEST_F(Renderer, AnOverflowingLeaderboardKeepsThePlayersOwnLine) {
  ScreenOnlyServices games;
  services.gameServices = &games;
  // 20 lines with ranks 1 to 20 and, when asked for, one with rank 57 that is the player's own.
  // The last field of a line is that mark.
  auto board = [](const char* title, bool withMe) {
    eng::LeaderboardBoard b{title, {}};
    for (int64_t rank = 1; rank <= 20; ++rank) b.lines.push_back({rank, "p" + std::to_string(rank), "100", false});
    if (withMe) b.lines.push_back({57, "me", "3", true});
    return b;
  };
  // Counts pixels near the bottom of the panel where both red and green stand clearly above blue.
  // Greys and white have equal channels and do not count.
  auto goldInLastPlaces = [&] {
    const eng::sdl::Pixels p = Frame();
    int n = 0;
    for (int y = 720; y < 790; ++y)
      for (int x = 60; x < 480; ++x) {
        const uint32_t c = At(p, x, y);
        n += sdltest::Red(c) > sdltest::Blue(c) + 30 && sdltest::Green(c) > sdltest::Blue(c) + 20;
      }
    return n;
  };
  // No line is the player's here, so no gold may appear; this shows that the band in the next case
  // comes from the player's line and not from the panel itself.
  games.screen = eng::ServicesOverlay{"리더보드", {}, {board("a", false), board("b", false)}};
  EXPECT_EQ(goldInLastPlaces(), 0);
  games.screen = eng::ServicesOverlay{"리더보드", {}, {board("a", false), board("b", true)}};
  EXPECT_GT(goldInLastPlaces(), 2000);
}

TEST_F(Renderer, FieldShowsItsPlaceholderUntilTyped) {
  eng::GameObject& box = Box("Field", 120, 400, 300, 60);
  auto& field = box.AddComponent<eng::UiTextField>();
  field.placeholder = "거리";
  // The field shows as one (its well is not the background), and its text shows in the well.
  auto inked = [&](const eng::sdl::Pixels& p) {
    // The well's own colour is read near a corner of the field, and the scan stays 6 px inside its
    // edges, so a thin border does not count as ink.
    const int well = Brightness(At(p, 130, 410));
    int n = 0;
    for (int y = 406; y < 454; ++y)
      for (int x = 126; x < 414; ++x) n += std::abs(Brightness(At(p, x, y)) - well) > 60;
    return n;
  };
  const eng::sdl::Pixels first = Frame();
  EXPECT_GT(std::abs(Brightness(At(first, 130, 410)) - Brightness(Background(first))), 40);
  const int empty = inked(first);
  EXPECT_GT(empty, 20);
  field.SetText("123456");
  EXPECT_GT(inked(Frame()), empty);
}

TEST_F(Renderer, RepeatedFramesReuseTheirTextures) {
  for (int i = 0; i < 50; ++i) Sprite("meteor_" + std::to_string(i % 17), {static_cast<float>(i % 10) * 4 - 18, static_cast<float>(i / 10) * 6}, 3);
  auto& label = Box("Label", 20, 560, 500, 60).AddComponent<eng::UiLabel>();
  label.text = "광년";
  // One renderer over several frames: the second frame makes no new textures.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // In a scope of its own so that it is destroyed before the SDL renderer it draws with.
    eng::sdl::SdlRenderer renderer(sdl, sdltest::Resources());
    renderer.Draw(scene);
    EXPECT_GT(renderer.stats().textureMisses, 0);
    EXPECT_EQ(renderer.stats().sprites, 50);
    renderer.Draw(scene);
    // The counters are those of the last Draw and do not add up: the first frame's misses are no
    // longer in them.
    EXPECT_EQ(renderer.stats().textureMisses, 0);
    // What stops being drawn is let go after a while (half a minute of frames); what stays is kept.
    const size_t withLabel = renderer.stats().textureBytes;
    label.gameObject().SetActive(false);
    // 30 seconds at 60 frames a second are 1800 draws, and two more pass that mark. The label is
    // out of all of them, while the meteors are still in the scene each time.
    for (int i = 0; i < 1802; ++i) renderer.Draw(scene);
    EXPECT_LT(renderer.stats().textureBytes, withLabel) << "the label's textures are gone";
    EXPECT_EQ(renderer.stats().textureMisses, 0) << "the meteors' stayed";
    label.gameObject().SetActive(true);
    renderer.Draw(scene);
    EXPECT_GT(renderer.stats().textureMisses, 0) << "the label is made again";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// Clear pixels around a picture are left out of its texture, and it is drawn where it was.
TEST(TrimmedTexture, KeepsOnlyThePartThatShowsAndRemembersWhere) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  eng::sdl::Pixels pixels{10, 8, std::vector<uint32_t>(80, 0)};
  // Pixels are stored row by row, so the index is y * 10 + x: the marks are at (2, 3) and (6, 5).
  // The second is only half opaque and still has to be kept.
  pixels.argb[3 * 10 + 2] = 0xff112233u;
  pixels.argb[5 * 10 + 6] = 0x80445566u;
  const eng::sdl::CachedTexture t = eng::sdl::MakeTexture(sdl, pixels, true);
  // The full size stays 10 × 8, while stored is the smallest box around both marks: x 2..6 is 5
  // wide and y 3..5 is 3 high. Knowing both lets the picture be drawn at its old place.
  EXPECT_EQ(t.width, 10);
  EXPECT_EQ(t.height, 8);
  EXPECT_EQ(t.stored.x, 2);
  EXPECT_EQ(t.stored.y, 3);
  EXPECT_EQ(t.stored.w, 5);
  EXPECT_EQ(t.stored.h, 3);
  const eng::sdl::CachedTexture clear = eng::sdl::MakeTexture(sdl, eng::sdl::Pixels{4, 4, std::vector<uint32_t>(16, 0)}, true);
  EXPECT_EQ(clear.texture, nullptr) << "nothing to draw, nothing stored";
  EXPECT_EQ(clear.stored.w * clear.stored.h, 0);
  eng::sdl::DestroyTexture(t.texture);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(Renderer, NothingUnderAFullScreenOpaquePictureIsDrawn) {
  Sprite("meteor_0", {0, 0}, 3);
  auto& under = Box("Under", 20, 20, 200, 60).AddComponent<eng::UiLabel>();
  under.text = "아래";
  eng::GameObject& cover = Box("Cover", 0, 0, 540, 960);
  auto& picture = cover.AddComponent<eng::UiImage>();
  picture.color = {0.1f, 0.1f, 0.2f, 1};
  auto& above = Box("Above", 20, 900, 200, 40).AddComponent<eng::UiLabel>();
  above.text = "위";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    eng::sdl::SdlRenderer renderer(sdl, sdltest::Resources());
    renderer.Draw(scene);
    // The alpha is already 1 here: the renderer goes by the flag and not by the colour alone.
    EXPECT_EQ(renderer.stats().sprites, 1) << "a cover not marked opaque hides nothing";
    picture.opaque = true;
    renderer.Draw(scene);
    EXPECT_EQ(renderer.stats().sprites, 0);
    EXPECT_EQ(renderer.stats().labels, 1) << "what is drawn after the cover still shows";
    picture.color.a = 0.5f;
    renderer.Draw(scene);
    // opaque is still true, so the flag and a full alpha are both needed before anything below is
    // skipped.
    EXPECT_EQ(renderer.stats().sprites, 1) << "a translucent picture covers nothing";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
