/*
 * Plays the rock-breaking menu in a small scene and checks the wallet, the texts, the sprite and
 * the buttons. A single blow runs in two halves: the click spends a rock, locks the buttons and
 * starts the hammer's clip; the clip's end event then calls back into StoneMove, which rolls the
 * reward and unlocks them. A mass breaking rolls up to a thousand rocks in one call and keeps the
 * buttons locked until its summary is closed. Rewards are drawn from services.random, so seeding
 * it before the roll makes them predictable.
 */
#include "rocks/StoneMove.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/Animator.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "rocks/RockRewards.hpp"
#include "rocks/RockSeeds.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using rocks::RockFind;

constexpr float kHammerSeconds = 0.5f;

// The menu screen: the ship (kept out of play so that only this panel changes its counts), the hammer with
// its animation, five tab panels, the summary panel and three buttons (hammer, mass breaking, a tab).
class RockBreaking : public ::testing::Test {
 protected:
  RockBreaking() {
    services.prefs = &prefs;
    eng::GameObject& player = scene.CreateObject("Player", "Player");
    ship = &player.AddComponent<PlayerMove>();
    player.SetActive(false);

    eng::GameObject& menu = scene.CreateObject("Menu");
    stones = &menu.AddComponent<StoneMove>();

    eng::GameObject& hammer = scene.CreateObject("Hammer", "", &menu);
    hammerAnimator = &hammer.AddComponent<eng::Animator>();
    eng::AnimClip blow;
    blow.duration = kHammerSeconds;
    // The Animator sends this to its eventTarget, the menu that holds StoneMove; without either of
    // the two the blow would never end.
    blow.endEvent = "StoneMove.EndHammer";
    hammerAnimator->states.emplace("Idle", eng::AnimClip{});
    hammerAnimator->states.emplace("Hammering", blow);
    hammerAnimator->defaultState = "Idle";
    hammerAnimator->eventTarget = &menu;
    stones->Hammer = &hammer;

    for (size_t i = 0; i < menus.size(); ++i) {
      menus[i] = &scene.CreateObject("Menu" + std::to_string(i), "", &menu);
      stones->Menus.emplace_back(menus[i]);
    }
    summary = &scene.CreateObject("UI_OneShot", "", &menu);
    summary->SetActive(false);
    stones->UI_OneShot = summary;
    stones->Txt_Get = &summary->AddComponent<eng::UiLabel>();
    stones->Stone = &scene.CreateObject("Stone", "", &menu).AddComponent<eng::UiImage>();
    for (const char* name : {"rock", "iron", "gold", "diamond", "power"})
      stones->Stones.push_back(eng::InternSprite(name));
    // The tests use these by place: 0 is the hammer, 1 mass breaking and 2 a tab. StoneMove gets
    // the same buttons, so its locking can be read from here.
    for (const char* action : {"StoneMove.StartHammer", "StoneMove.ShowRewardedAd", "StoneMove.UpgradeShop"}) {
      auto& button = scene.CreateObject(action, "", &menu).AddComponent<eng::UiButton>();
      button.action = action;
      button.target = &menu;
      buttons.push_back(&button);
      stones->Buttons.emplace_back(&button);
    }
    stones->Txt_Result = &scene.CreateObject("Txt_Result", "", &menu).AddComponent<eng::UiLabel>();
    stones->Txt_StoneNum = &scene.CreateObject("Txt_StoneNum", "", &menu).AddComponent<eng::UiLabel>();
    scene.Awake();
  }

  bool ButtonsInteractable() const {
    for (auto* button : buttons)
      if (!button->interactable) return false;
    return true;
  }
  // Not the opposite of ButtonsInteractable: with some buttons locked and some free both return
  // false, so either check needs all of them to agree.
  bool ButtonsLocked() const {
    for (auto* button : buttons)
      if (button->interactable) return false;
    return true;
  }
  // Frames of real time until the hammer's clip has played and its end event has run.
  void PlayHammer() {
    // 40 frames of 0.02 s are 0.8 s, past the clip's 0.5 s.
    for (int i = 0; i < 40; ++i) scene.Frame(0.02);
  }
  const std::string& SpriteShown() const { return eng::SpriteName(stones->Stone->sprite); }

  eng::PrefStore prefs;
  eng::Services services;
  eng::Scene scene{services};
  PlayerMove* ship = nullptr;
  StoneMove* stones = nullptr;
  eng::Animator* hammerAnimator = nullptr;
  std::array<eng::GameObject*, 5> menus{};
  eng::GameObject* summary = nullptr;
  std::vector<eng::UiButton*> buttons;
};

TEST_F(RockBreaking, ABlowSpendsARockAndLocksTheButtonsUntilItsReward) {
  ship->State().wallet.Stone = 2;
  // The reward is rolled when the hammer's clip ends and not at the click, so nothing between here
  // and PlayHammer may draw from this generator.
  services.random.Seed(rocktest::SeedFor(RockFind::Diamond));
  ASSERT_TRUE(buttons[0]->Click());

  EXPECT_EQ(ship->State().wallet.Stone, 1);
  EXPECT_EQ(stones->Txt_Result->text, "까는 중...");
  EXPECT_EQ(SpriteShown(), "rock");
  EXPECT_EQ(hammerAnimator->CurrentState(), "Hammering");
  EXPECT_TRUE(ButtonsLocked());
  EXPECT_FALSE(buttons[0]->Click()) << "a second blow before the first one's reward";
  EXPECT_EQ(ship->State().wallet.Stone, 1);

  PlayHammer();
  EXPECT_EQ(stones->Txt_Result->text, "다이아가 나왔습니다! (+500원)");
  EXPECT_EQ(SpriteShown(), "diamond");
  EXPECT_EQ(ship->State().wallet.Money, 500);
  EXPECT_TRUE(ButtonsInteractable());
}

TEST_F(RockBreaking, NoRockNoBlow) {
  stones->Txt_Result->text = "hint";
  // Called directly, past the button, to reach the check inside StartHammer: with no rock it
  // leaves the text, the buttons and the animation as they were.
  stones->StartHammer();
  EXPECT_EQ(ship->State().wallet.Stone, 0);
  EXPECT_EQ(stones->Txt_Result->text, "hint");
  EXPECT_TRUE(ButtonsInteractable());
  EXPECT_EQ(hammerAnimator->CurrentState(), "Idle");
}

TEST_F(RockBreaking, RewardsStopAtTheCapsWhileTheTextShowsTheFullAmount) {
  ship->State().wallet.Money = core::kMoneyCap - 50;
  services.random.Seed(rocktest::SeedFor(RockFind::Gold));
  // Calling the end event by hand gives a reward without a blow. Money has room for 50 of the 300,
  // so the wallet stops at the cap while the text still names 300; below, 5 of the 10 power stones
  // fit in the same way.
  stones->EndHammer();
  EXPECT_EQ(ship->State().wallet.Money, core::kMoneyCap);
  EXPECT_EQ(stones->Txt_Result->text, "금이 나왔습니다! (+300원)");

  ship->State().wallet.PowerStone = core::kPowerStoneCap - 5;
  services.random.Seed(rocktest::SeedFor(RockFind::PowerStones, 10));
  stones->EndHammer();
  EXPECT_EQ(ship->State().wallet.PowerStone, core::kPowerStoneCap);
  EXPECT_EQ(stones->Txt_Result->text, "파워스톤이 나왔습니다! (+10개)");
  EXPECT_EQ(SpriteShown(), "power");
}

// The totals a mass breaking of `count` rocks must give with this seed, replayed rock by rock.
struct Totals {
  double money = 0;
  float powerStones = 0;
};
// Makes the same draws in the same order as the game, one BreakRock for each rock, so killStones
// has to match the wallet's KillStones. The sums are not capped.
Totals Replay(uint64_t seed, int count, double killStones) {
  eng::Random random(seed);
  Totals totals;
  for (int i = 0; i < count; ++i) {
    const rocks::RockReward reward = rocks::BreakRock(random, killStones);
    totals.money += reward.money;
    totals.powerStones += static_cast<float>(reward.powerStones);
  }
  return totals;
}

TEST_F(RockBreaking, MassBreakingRollsAtMostAThousandRocks) {
  struct Case {
    int32_t stone;
    int rolled;
    int32_t left;
  };
  for (const Case c : {Case{1500, 1000, 500}, Case{40, 40, 0}}) {
    // The cases share one ship, so what the first one earned is cleared. KillStones is set to the
    // 7 that Replay is given.
    ship->State().wallet.Stone = c.stone;
    ship->State().wallet.Money = 0;
    ship->State().wallet.PowerStone = 0;
    ship->State().wallet.KillStones = 7;
    services.random.Seed(42);
    stones->ShowRewardedAd();

    const Totals expected = Replay(42, c.rolled, 7);
    EXPECT_EQ(ship->State().wallet.Stone, c.left);
    EXPECT_EQ(ship->State().wallet.Money, expected.money);
    EXPECT_EQ(ship->State().wallet.PowerStone, static_cast<int32_t>(expected.powerStones));
    EXPECT_TRUE(summary->activeSelf());
    EXPECT_EQ(stones->Txt_Get->text, "- 추가자금 : " + core::FormatPattern(expected.money, "#,##0") +
                                         "원\n- 파워스톤 : " + core::FormatPattern(expected.powerStones, "#,##0") +
                                         "개");
    EXPECT_TRUE(ButtonsLocked());
    stones->OKOneShot();
    EXPECT_FALSE(summary->activeSelf());
    EXPECT_TRUE(ButtonsInteractable());
  }
}

TEST_F(RockBreaking, MassBreakingWithoutRocksShowsZeroTotals) {
  stones->Txt_Result->text = "hint";
  stones->OneShotting();
  // An empty wallet does not stop the summary from opening, unlike a blow, which does nothing
  // without a rock.
  EXPECT_TRUE(summary->activeSelf());
  EXPECT_EQ(stones->Txt_Get->text, "- 추가자금 : 0원\n- 파워스톤 : 0개");
  EXPECT_EQ(ship->State().wallet.Money, 0);
  EXPECT_EQ(ship->State().wallet.PowerStone, 0);
  EXPECT_EQ(stones->Txt_Result->text, "hint") << "a mass breaking leaves the blow's text alone";
}

TEST_F(RockBreaking, MassBreakingStopsAtTheCaps) {
  ship->State().wallet.Stone = 1000;
  ship->State().wallet.Money = core::kMoneyCap - 1;
  ship->State().wallet.PowerStone = core::kPowerStoneCap - 1;
  services.random.Seed(7);
  stones->OneShotting();
  EXPECT_EQ(ship->State().wallet.Money, core::kMoneyCap);
  EXPECT_EQ(ship->State().wallet.PowerStone, core::kPowerStoneCap);
  // Only 1 more of each fits under its cap, yet the text gives the whole sum of money rolled and
  // not the part that fitted.
  const Totals expected = Replay(7, 1000, 0);
  EXPECT_NE(stones->Txt_Get->text.find(core::FormatPattern(expected.money, "#,##0") + "원"), std::string::npos);
}

TEST_F(RockBreaking, TabsShowOnePanelAndLeaveTheButtonsAlone) {
  struct Case {
    const char* action;
    size_t panel;
  };
  // Locked beforehand, so a tab that unlocked the buttons, or locked them all, would be noticed.
  buttons[1]->interactable = false;
  for (const Case c : {Case{"UpgradeShop", 0}, Case{"StoneShop", 1}, Case{"BurnTimeShop", 2},
                       Case{"HelpShop", 3}, Case{"SuperShop", 4}}) {
    ASSERT_TRUE(stones->Invoke(c.action));
    for (size_t i = 0; i < menus.size(); ++i) EXPECT_EQ(menus[i]->activeSelf(), i == c.panel) << c.action;
    EXPECT_FALSE(buttons[1]->interactable);
    EXPECT_TRUE(buttons[0]->interactable);
  }
  stones->Txt_Result->text = "다이아가 나왔습니다! (+500원)";
  // Opening this tab also clears the last reward: the hint and the plain rock come back.
  stones->StoneShop();
  EXPECT_EQ(stones->Txt_Result->text, "암석을 까려면 망치를 클릭!!");
  EXPECT_EQ(SpriteShown(), "rock");
}

TEST_F(RockBreaking, TheRocksLeftLabelFollowsEveryStep) {
  ship->State().wallet.Stone = 1234;
  // The label is rewritten in the fixed step, so the test runs one after each change to the
  // wallet. The number has no thousands separator, unlike those in the summary.
  scene.FixedStep();
  EXPECT_EQ(stones->Txt_StoneNum->text, "남은 암석 : 1234개");
  ship->State().wallet.Stone = 0;
  scene.FixedStep();
  EXPECT_EQ(stones->Txt_StoneNum->text, "남은 암석 : 0개");
}

}  // namespace
