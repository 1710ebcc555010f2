// A frame of each main screen of the shipped scene renders offscreen at 540 × 960, and the screen is
// really drawn: where its panel stands, the frame differs from the same frame without it, and it holds
// more than a flat fill (pictures, text).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "meteors/TextPooling.hpp"
#include "platform/GameObject.hpp"
#include "platform/Render.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlFixture.hpp"
#include "scene/BuiltScene.hpp"

namespace {

using scenetest::BuiltGame;

// How to reach one screen and which object to hide. An object named `panel` plus "_Card", if there
// is one, narrows the area compared.
struct Screen {
  const char* name;
  // Brings the game to the screen by the actions a player would take.
  std::function<void(BuiltGame&)> reach;
  // The object that is the screen: hidden for the frame to compare with.
  const char* panel;
};

// Clicks by action name and then lets the game run on, so the next press meets the new state. A
// failed assertion leaves only this helper, not the calling test; the panel check there then tells
// whether the screen was reached.
void Press(BuiltGame& game, std::string_view action) {
  eng::UiButton* button = eng::FindButtonByAction(*game.scene, action);
  ASSERT_NE(button, nullptr) << action;
  ASSERT_TRUE(button->Click()) << action;
  game.Run(0.1);
}

// Title, then comic, then live play. The game's first Run happens in here, so preferences a screen
// needs are set before the call.
void Live(BuiltGame& game) {
  game.Run(0.1);
  Press(game, "GMMove.MainStart");
  Press(game, "GMMove.CartoonStart");
}

void Tab(BuiltGame& game, std::string_view tab) {
  Live(game);
  Press(game, "PlayerMove.ShopOpen");
  Press(game, tab);
}

const Screen kScreens[] = {
    {"title", [](BuiltGame& game) { game.Run(0.1); }, "MainImage"},
    {"comic",
     [](BuiltGame& game) {
       game.Run(0.1);
       Press(game, "GMMove.MainStart");
     },
     "Cartoon"},
    {"hud", Live, "HUD"},
    {"upgrades", [](BuiltGame& game) { Tab(game, "StoneMove.UpgradeShop"); }, "Menu_Upgrade"},
    {"rocks", [](BuiltGame& game) { Tab(game, "StoneMove.StoneShop"); }, "Menu_Stone"},
    {"booster", [](BuiltGame& game) { Tab(game, "StoneMove.BurnTimeShop"); }, "Menu_Booster"},
    {"help", [](BuiltGame& game) { Tab(game, "StoneMove.HelpShop"); }, "Menu_Help"},
    {"supers", [](BuiltGame& game) { Tab(game, "StoneMove.SuperShop"); }, "Menu_Super"},
    {"rock summary",
     [](BuiltGame& game) {
       game.prefs.SetInt("Stone", 30);
       Tab(game, "StoneMove.StoneShop");
       Press(game, "StoneMove.ShowRewardedAd");
       game.Run(0.5);
     },
     "UI_OneShot"},
    {"quest offer",
     [](BuiltGame& game) {
       game.prefs.SetFloat("LightYear", 70);
       Live(game);
       Press(game, "GMMove.MoveStop");
     },
     "UI_QuestBf"},
    {"quest result",
     [](BuiltGame& game) {
       Live(game);
       // Invoked directly on the run controller's object, so no fight has to be played; unlike
       // Press it needs its own Run afterwards.
       game.built.gm->Invoke("GMMove.ClearMarse");
       game.Run(0.1);
     },
     "UI_QuestAf"},
    {"warp",
     [](BuiltGame& game) {
       // Super E, index 4, brings the warp button, so its level is set before play starts.
       game.prefs.SetInt("SuperLevels4", 3);
       Live(game);
       Press(game, "PlayerMove.OpenWarp");
     },
     "UI_Warp"},
    {"exit",
     [](BuiltGame& game) {
       Live(game);
       game.platform.input.Press(eng::Key::Back);
       game.Run(0.1);
     },
     "UI_Exit"},
    {"cloud load",
     [](BuiltGame& game) {
       Live(game);
       Press(game, "CloudSaving.BeforeLoad");
     },
     "UI_CloudLoad"},
    {"settings",
     [](BuiltGame& game) {
       Live(game);
       Press(game, "SettingsPanel.Open");
     },
     "UI_Settings"},
};

// Pixels of the rectangle (canvas pixels, the frame is 540 × 960) that differ clearly between a and b.
double ChangedShare(const eng::sdl::Pixels& a, const eng::sdl::Pixels& b, const eng::PixelRect& r) {
  int changed = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x, ++all) {
      const uint32_t p = sdltest::At(a, x, y), q = sdltest::At(b, x, y);
      // Sums the differences of the three channels: 16 in each gives 48 and is ignored, 17 in each
      // gives 51 and counts.
      const int d = std::abs(sdltest::Red(p) - sdltest::Red(q)) +
                    std::abs(sdltest::Green(p) - sdltest::Green(q)) +
                    std::abs(sdltest::Blue(p) - sdltest::Blue(q));
      if (d > 48) ++changed;
    }
  // A rectangle without pixels gives 0 rather than a division by zero.
  return all ? static_cast<double>(changed) / all : 0;
}

// Colours of the rectangle, four bits a channel.
size_t Colours(const eng::sdl::Pixels& frame, const eng::PixelRect& r) {
  // The mask drops the low half of each channel, so 0x12 and 0x1f count as one value and slight
  // shading adds few colours.
  std::set<uint32_t> colours;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
      colours.insert(sdltest::At(frame, x, y) & 0xf0f0f0u);
  return colours.size();
}

class Screens : public ::testing::TestWithParam<Screen> {};

// Renders the same moment twice, with and without the panel. No game time passes in between, so
// nothing but the panel has been changed.
TEST_P(Screens, RenderWithTheirPanelDrawn) {
  const Screen& screen = GetParam();
  BuiltGame game;
  screen.reach(game);
  eng::GameObject* panel = game.scene->FindByName(screen.panel);
  ASSERT_NE(panel, nullptr);
  // Hiding a panel that is not up would leave both frames alike, so this stops before rendering.
  ASSERT_TRUE(panel->activeInHierarchy()) << screen.panel << " is not shown";
  std::string error;
  auto shown = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
  ASSERT_TRUE(shown) << error;
  panel->SetActive(false);
  auto hidden = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
  ASSERT_TRUE(hidden) << error;
  // Where a dialog's card stands, or the whole screen for screens that cover it.
  eng::GameObject* card = game.scene->FindByName(std::string(screen.panel) + "_Card");
  const eng::PixelRect rect = eng::ComputeRect(card ? *card : *panel);
  // For a panel that covers the whole frame, more than 10,368 of the 518,400 pixels must differ.
  EXPECT_GT(ChangedShare(*shown, *hidden, rect), 0.02) << screen.name;
  // Counted in the shown frame alone: a flat fill could pass the check above, but it gives a
  // single colour.
  EXPECT_GT(Colours(*shown, rect), 24u) << screen.name;
}

// GoogleTest names take no spaces, so "rock summary" becomes rock_summary.
INSTANTIATE_TEST_SUITE_P(Main, Screens, ::testing::ValuesIn(kScreens), [](const auto& param) {
  std::string name;
  for (const char* p = param.param.name; *p; ++p) name += *p == ' ' ? '_' : *p;
  return name;
});

// The game services' leaderboard, drawn by the window over everything.
TEST(Screens, TheLeaderboardOverlayIsDrawn) {
  // The overlay belongs to the game services and not to the scene, so it is taken away with
  // CloseOverlay instead of by hiding an object.
  BuiltGame game;
  Live(game);
  Press(game, "GMMove.ShowLeaderBoard");
  game.Run(1);
  ASSERT_NE(game.services.Overlay(), nullptr);
  std::string error;
  auto shown = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
  ASSERT_TRUE(shown) << error;
  game.services.CloseOverlay();
  auto hidden = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
  ASSERT_TRUE(hidden) << error;
  // x from 30 to 510 and y from 100 to 860: the middle of the frame, with equal margins on
  // opposite sides.
  const eng::PixelRect card{30, 100, 480, 760};
  EXPECT_GT(ChangedShare(*shown, *hidden, card), 0.02);
  EXPECT_GT(Colours(*shown, card), 24u);
}

// A reward won under a button at the top of the screen shows below the buttons, not under them.
TEST(Screens, AFloatingTextUnderTheTopButtonsShowsBelowThem) {
  const char* const kTopButtons[] = {"But_Save", "But_Load", "FBSharingButton", "But_LeaderBoard",
                                     "But_Achievements", "But_Sound", "But_Settings"};
  for (const char* under : {"But_Save", "But_Achievements", "But_Sound", "But_Settings"}) {
    SCOPED_TRACE(under);
    // A fresh game for each button, so no text from the round before is left in the frame.
    BuiltGame game;
    Live(game);
    const eng::PixelRect spot = eng::ComputeRect(*game.scene->FindByName(under));
    const core::Vec3 at = game.scene->services().camera.ScreenToWorld({spot.x + spot.w / 2, spot.y + spot.h / 2});
    game.built.gm->GetComponent<TextPooling>()->MakeText(core::kTextYellow, {"{0}원", {"12,345"}}, at);
    eng::GameObject* text = nullptr;
    // Templates are skipped; if several texts are up, the last created wins.
    for (eng::GameObject* object : game.scene->ObjectsInCreationOrder())
      if (!object->isTemplate() && object->activeInHierarchy() && object->GetComponent<eng::WorldText>()) text = object;
    ASSERT_NE(text, nullptr);
    std::string error;
    auto shown = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
    ASSERT_TRUE(shown) << error;
    text->SetActive(false);
    auto hidden = eng::sdl::RenderOffscreen(*game.scene, sdltest::Resources(), 540, 960, error);
    ASSERT_TRUE(hidden) << error;
    // Exactly 0: no pixel of these buttons may change clearly, whichever button the text started
    // under.
    for (const char* button : kTopButtons)
      EXPECT_EQ(ChangedShare(*shown, *hidden, eng::ComputeRect(*game.scene->FindByName(button))), 0) << button;
    // A band from y 100 to 200, reaching 40 pixels past the button on each side to leave room for
    // a text wider than it.
    const eng::PixelRect below{spot.x - 40, 100, spot.w + 80, 100};
    EXPECT_GT(ChangedShare(*shown, *hidden, below), 0.02) << "the text shows below the buttons";
  }
}

}  // namespace
