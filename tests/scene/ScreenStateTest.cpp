// Which screen is up, as the run controller reports it, along a player's way through the shipped scene:
// each screen comes with its panel, its pause and its lock of the control buttons, and the exit dialog
// sits over whatever is up without changing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "scene/BuiltScene.hpp"
#include "scene/Shortcuts.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using Screen = GMMove::Screen;

struct Step {
  std::string input;  // a button's action to click, or "back" for the back key
  Screen up;
  bool live;     // GameStart
  bool locked;   // the run controller's buttons
  bool paused;   // time scale 0
  std::vector<std::string> shown;  // the screens' panels on show
};

TEST(ScreenState, FollowsThePlayerThroughEveryScreen) {
  scenetest::BuiltGame game;
  game.Run(0.1);
  GMMove& run = *game.built.gm->GetComponent<GMMove>();
  PlayerMove& ship = *game.built.player->GetComponent<PlayerMove>();
  ship.State().levels.SuperLevels[4] = 14;  // super E: the warp button, up to 70 light-years
  ship.SuperSet();
  EXPECT_EQ(run.ScreenUp(), Screen::Title);

  const std::vector<Step> steps = {
      {"GMMove.MainStart", Screen::Comic, false, false, false, {"Cartoon"}},
      {"GMMove.CartoonStart", Screen::Live, true, false, false, {}},
      {"back", Screen::ExitDialog, true, false, true, {"UI_Exit"}},
      {"back", Screen::Live, true, false, false, {}},  // the back key answers the topmost dialog
      {"back", Screen::ExitDialog, true, false, true, {"UI_Exit"}},
      {"GMMove.ExitNo", Screen::Live, true, false, false, {}},
      {"PlayerMove.ShopOpen", Screen::Menu, false, false, false, {"UI_Shop"}},
      {"PlayerMove.ShopClose", Screen::Live, true, false, false, {}},
      {"PlayerMove.OpenWarp", Screen::WarpWindow, false, true, false, {"UI_Warp"}},
      {"back", Screen::Live, true, false, false, {}},
      {"PlayerMove.OpenWarp", Screen::WarpWindow, false, true, false, {"UI_Warp"}},
      {"PlayerMove.CloseWarp", Screen::Live, true, false, false, {}},
  };
  const char* const panels[] = {"MainImage", "Cartoon", "UI_Shop", "UI_Warp", "UI_QuestBf", "UI_QuestAf", "UI_Exit"};
  for (const Step& step : steps) {
    if (step.input == "back") {
      game.platform.input.Press(eng::Key::Back);
    } else {
      ASSERT_TRUE(scene::PressLikeAClick(*game.scene, step.input)) << step.input;
    }
    game.Run(1.0 / 60);
    EXPECT_EQ(run.ScreenUp(), step.up) << step.input;
    EXPECT_EQ(run.GameStart(), step.live) << step.input;
    EXPECT_EQ(game.scene->TimeScale() == 0, step.paused) << step.input;
    for (const auto& button : run.Buttons) EXPECT_EQ(button->interactable, !step.locked) << step.input;
    for (const char* panel : panels) {
      const bool expected = std::find(step.shown.begin(), step.shown.end(), panel) != step.shown.end();
      EXPECT_EQ(game.scene->FindByName(panel)->activeInHierarchy(), expected) << step.input << ": " << panel;
    }
  }
}

// A quest offered and accepted: the fight is live with the buttons locked, the result pauses them.
TEST(ScreenState, AQuestOffersFightsAndEnds) {
  scenetest::BuiltGame game;
  game.prefs.SetInt("NewPlayer", 1);
  game.prefs.SetFloat("LightYear", 70);
  game.Run(0.1);
  GMMove& run = *game.built.gm->GetComponent<GMMove>();
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.MainStart"));
  game.Run(0.1);
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.MoveStop"));
  EXPECT_EQ(run.ScreenUp(), Screen::QuestOffer);
  EXPECT_FALSE(run.GameStart());
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.DoMarse"));
  EXPECT_EQ(run.ScreenUp(), Screen::QuestFight);
  EXPECT_TRUE(run.GameStart());
  EXPECT_FALSE(run.Buttons.front()->interactable);
  run.FailMarse();  // as the giant does when it reaches the ship
  EXPECT_EQ(run.ScreenUp(), Screen::QuestResult);
  EXPECT_FALSE(run.GameStart());
  game.Run(0.1);
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.QuestEnd"));
  EXPECT_EQ(run.ScreenUp(), Screen::Live);
  EXPECT_TRUE(run.GameStart());
  EXPECT_TRUE(run.Buttons.front()->interactable);
}

// The holds over the screen: the pause lasts while any pausing hold is held, whoever let go first; the
// catch-up holds the run live under the title; the way out lets the exit dialog go as the game quits.
TEST(ScreenState, TheHoldsDecideThePauseAndOnlyTheLastEndsIt) {
  using core::Hold;
  scenetest::BuiltGame game;
  game.Run(0.1);
  GMMove& run = *game.built.gm->GetComponent<GMMove>();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool live, paused;
  };
  const std::vector<Step> steps = {
      {"catch-up under the title", [&] { run.PushHold(Hold::CatchUp); }, true, false},
      {"a cloud save meanwhile", [&] { run.PushHold(Hold::Cloud); }, true, true},
      {"its reply", [&] { run.PopHold(Hold::Cloud); }, true, false},
      {"the catch-up ends", [&] { run.PopHold(Hold::CatchUp); }, false, false},
      {"the run starts", [&] { run.Change(GMMove::ScreenChange::RunStarted); }, true, false},
      {"the exit dialog", [&] { run.Change(GMMove::ScreenChange::ExitAsked); }, true, true},
      {"the back key again", [&] { run.Change(GMMove::ScreenChange::ExitAsked); }, true, true},
      {"a cloud save under it", [&] { run.PushHold(Hold::Cloud); }, true, true},
      {"its reply, the dialog still up", [&] { run.PopHold(Hold::Cloud); }, true, true},
      {"a reply of nothing held", [&] { run.PopHold(Hold::Cloud); }, true, true},
      {"no", [&] { run.Change(GMMove::ScreenChange::ExitRefused); }, true, false},
      {"the dialog once more", [&] { run.Change(GMMove::ScreenChange::ExitAsked); }, true, true},
      {"the way out's save ended", [&] { run.Leave(); }, true, false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(run.GameStart(), step.live) << step.what;
    EXPECT_EQ(game.scene->TimeScale() == 0, step.paused) << step.what;
  }
  EXPECT_TRUE(game.os.quitRequested);
}

}  // namespace
