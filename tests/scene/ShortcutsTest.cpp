// The desktop keys press the buttons a click would, and refuse what a click could not do.
#include "scene/Shortcuts.hpp"

#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/BuiltScene.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using scenetest::BuiltGame;

struct Keys : ::testing::Test {
  Keys() { game.Run(0.1); }
  void Key(eng::Key key) {
    game.platform.input.Press(key);
    game.Run(1.0 / 60);
  }
  void Live() {
    eng::FindButtonByAction(*game.scene, "GMMove.MainStart")->Click();
    eng::FindButtonByAction(*game.scene, "GMMove.CartoonStart")->Click();
    game.Run(0.1);
  }
  bool Shown(const char* name) { return game.scene->FindByName(name)->activeInHierarchy(); }
  GMMove& run() { return *game.built.gm->GetComponent<GMMove>(); }
  PlayerMove& ship() { return *game.built.player->GetComponent<PlayerMove>(); }

  BuiltGame game;
};

TEST_F(Keys, MoveTheShipLikeItsButtons) {
  Live();
  struct Step {
    eng::Key key;
    int moveCode;
  };
  // Up twice is the fast way out, Down turns back, Space stops.
  for (const Step& step : {Step{eng::Key::Up, 1}, Step{eng::Key::Up, 3}, Step{eng::Key::Down, 2},
                           Step{eng::Key::Down, 4}, Step{eng::Key::Stop, 0}}) {
    Key(step.key);
    EXPECT_EQ(run().State().run.MoveCode, step.moveCode) << static_cast<int>(step.key);
  }
}

TEST_F(Keys, FireTheSkillsWhenTheyAreReady) {
  Live();
  Key(eng::Key::Skill1);
  EXPECT_GT(ship().State().run.BigBang_CoolCur, 0);
  Key(eng::Key::Skill2);
  EXPECT_GT(ship().State().run.BarrierLeft, 0);
}

TEST_F(Keys, TabOpensAndClosesTheMenuAndF1TheSettings) {
  Live();
  Key(eng::Key::Menu);
  EXPECT_TRUE(Shown("UI_Shop"));
  EXPECT_FALSE(run().GameStart());
  Key(eng::Key::Menu);
  EXPECT_FALSE(Shown("UI_Shop"));
  EXPECT_TRUE(run().GameStart());
  Key(eng::Key::Settings);
  EXPECT_TRUE(Shown("UI_Settings"));
  Key(eng::Key::Settings);
  EXPECT_FALSE(Shown("UI_Settings"));
}

// The title screen and the comic cover the gear, yet F1 opens the settings over them, on top: their
// close button is the one a click at its place reaches.
TEST_F(Keys, F1OpensTheSettingsOverTheTitleAndTheComic) {
  for (const char* passing : {"", "GMMove.MainStart"}) {
    if (*passing != '\0') eng::FindButtonByAction(*game.scene, passing)->Click();
    Key(eng::Key::Settings);
    ASSERT_TRUE(Shown("UI_Settings")) << (*passing ? "the comic" : "the title");
    eng::UiButton* close = eng::FindButtonByAction(*game.scene, "SettingsPanel.Close");
    const eng::PixelRect rect = eng::ComputeRect(close->gameObject());
    EXPECT_EQ(eng::ButtonAt(*game.scene, rect.x + rect.w / 2, rect.y + rect.h / 2), close);
    Key(eng::Key::Settings);
    EXPECT_FALSE(Shown("UI_Settings"));
  }
  EXPECT_EQ(run().ScreenUp(), GMMove::Screen::Comic);
}

// A key does nothing where a player could not click: the title screen covers the run's buttons, an open
// panel covers those behind it, and a hammer blow locks the menu's close button.
TEST_F(Keys, RefuseWhatAClickCouldNotDo) {
  Key(eng::Key::Up);
  Key(eng::Key::Menu);
  EXPECT_EQ(run().State().run.MoveCode, 0);
  EXPECT_FALSE(Shown("UI_Shop"));

  Live();
  Key(eng::Key::Settings);
  Key(eng::Key::Up);
  Key(eng::Key::Menu);
  EXPECT_EQ(run().State().run.MoveCode, 0) << "the settings overlay covers the movement buttons";
  EXPECT_FALSE(Shown("UI_Shop"));
  Key(eng::Key::Settings);

  game.prefs.SetInt("Stone", 3);
  ship().State().wallet.Stone = 3;
  Key(eng::Key::Menu);
  eng::FindButtonByAction(*game.scene, "StoneMove.StoneShop")->Click();
  eng::FindButtonByAction(*game.scene, "StoneMove.StartHammer")->Click();
  Key(eng::Key::Settings);
  Key(eng::Key::Menu);
  EXPECT_TRUE(Shown("UI_Shop")) << "the close button is locked while the hammer swings";
  EXPECT_FALSE(Shown("UI_Settings")) << "the menu covers the gear";
  game.Run(1);
  Key(eng::Key::Menu);
  EXPECT_FALSE(Shown("UI_Shop"));
}

TEST(PressLikeAClick, NeedsAButtonOnTopThatTakesClicks) {
  BuiltGame game;
  game.Run(0.1);
  EXPECT_FALSE(scene::PressLikeAClick(*game.scene, "No.Such")) << "no button has the action";
  EXPECT_FALSE(scene::PressLikeAClick(*game.scene, "PlayerMove.ShopOpen")) << "under the title screen";
  EXPECT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.MainStart"));
  EXPECT_FALSE(scene::PressLikeAClick(*game.scene, "GMMove.MainStart")) << "the title is gone";
}

}  // namespace
