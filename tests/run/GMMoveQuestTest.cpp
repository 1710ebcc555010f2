// Planet quests: windows, offer, cooldowns, the fight, the results, and fights that lose their giant meteor.
#include <functional>
#include <string>

#include "core/Rules.hpp"
#include "run/RunScene.hpp"

namespace runtest {
namespace {

// Compared whole, line break included, so a change to the wording or the numbers of this offer has
// to be made here too.
constexpr const char* kMarsOffer = "거대 운석을 파괴하라!\n(체력 : 650만 ~ 750만, 데미지 감소 50%)";

class Quests : public RunScene {
 protected:
  // Start runs in the constructor, so a test body finds the scene started but not yet live. The
  // capacity is a parameter so that a derived fixture can build the scene with no giant meteor to
  // send.
  explicit Quests(int kingCapacity = 1) : RunScene(kingCapacity) { Start(); }

  // Travels to a distance (one live step there), then presses the stop button.
  void StopAt(float lightYear) {
    LiveAt(lightYear);
    Steps(1);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(moveStop->Click());
  }
  bool Offered() const { return gm->UI_QuestBf->activeSelf(); }
  bool ResultShown() const { return gm->UI_QuestAf->activeSelf(); }
  bool TimerShown() const { return gm->Txt_QuestTime->gameObject().activeSelf(); }
  const std::string& StopSprite() const { return eng::SpriteName(gm->But_MovSp->sprite); }
};

TEST_F(Quests, TheMarsWindowIncludesBothEnds) {
  struct Case {
    float lightYear;
    int32_t area;
  };
  // Each bound is paired with a value 0.01 beyond it: 69.85 and 70.15 still give area 1, while
  // 69.84 and 70.16 give 0.
  for (const Case c : {Case{69.84f, 0}, Case{69.85f, 1}, Case{70.15f, 1}, Case{70.16f, 0}}) {
    StopAt(c.lightYear);
    EXPECT_EQ(gm->State().run.QuestArea, c.area) << c.lightYear;
    EXPECT_EQ(Offered(), c.area == 1) << c.lightYear;
    EXPECT_EQ(gm->GameStart(), c.area != 1) << c.lightYear;
    EXPECT_EQ(ButtonsLocked(), c.area == 1) << c.lightYear;
    if (Offered()) {
      EXPECT_EQ(gm->Txt_QuestInf->text, kMarsOffer);
      // The offer locks the buttons, so it has to be declined or the next StopAt could not press
      // stop.
      gm->QuestNo();
    }
  }
}

TEST_F(Quests, EachWindowShowsItsPlanetOnTheStopButtonAndMarker) {
  struct Case {
    float lightYear;
    const char* sprite;
  };
  for (const Case c : {Case{40, "stop_2"}, Case{119.75f, "stop_3"}, Case{225.2f, "stop_4"}, Case{400, "stop_5"},
                       Case{300, "stop_0"}}) {
    LiveAt(c.lightYear);
    Steps(1);
    EXPECT_EQ(StopSprite(), c.sprite) << c.lightYear;
    EXPECT_EQ(eng::SpriteName(gm->Img_MovQt->sprite), c.sprite) << c.lightYear;
    EXPECT_EQ(gm->But_MovSp->fillAmount, 1) << "ready quests show a full button";
  }
}

TEST_F(Quests, ACoolingQuestShowsItsTimerAndFillAndOffersNothing) {
  gm->State().run.QuestCoolCur[0] = 45;
  StopAt(70);
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(gm->GameStart());
  EXPECT_TRUE(TimerShown());
  EXPECT_EQ(gm->Txt_QuestTime->text, "045");
  // Expected from 45, not 44.98: the button is drawn from the cooldown as it stood before the step
  // took its 0.02 s off.
  EXPECT_EQ(gm->But_MovSp->fillAmount, (kQuestCoolMax - 45) / kQuestCoolMax);

  LiveAt(300);  // out of every window: the timer goes, the button is full again
  Steps(1);
  EXPECT_FALSE(TimerShown());
  EXPECT_EQ(gm->But_MovSp->fillAmount, 1);
  EXPECT_EQ(StopSprite(), "stop_0");
}

TEST_F(Quests, CooldownsRunOnlyWhileLiveAllFiveAtOnce) {
  gm->State().run.QuestCoolCur.assign(5, 10);
  Steps(100);  // not live
  EXPECT_EQ(gm->State().run.QuestCoolCur, std::vector<float>(5, 10));

  LiveAt(0);  // far from every planet
  // 50 steps of 0.02 s make one second, so 10 falls to 9; the tolerance takes up the rounding of
  // the repeated float subtraction.
  Steps(50);
  for (float left : gm->State().run.QuestCoolCur) EXPECT_NEAR(left, 9, 1e-4);
}

TEST_F(Quests, ADeclinedQuestIsOfferedAgainAtOnce) {
  StopAt(70);
  ASSERT_TRUE(Offered());
  gm->QuestNo();
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(gm->GameStart());
  EXPECT_TRUE(ButtonsInteractable());
  EXPECT_EQ(gm->State().run.QuestCoolCur[0], 0);
  // No travel and no step in between: with the cooldown still at 0, a second press is enough.
  ASSERT_TRUE(moveStop->Click());
  EXPECT_TRUE(Offered());
}

TEST_F(Quests, AFightStartsTheCooldownSendsOneGiantMeteorAndKeepsTheButtonsOff) {
  StopAt(70);
  gm->DoMarse();
  EXPECT_EQ(gm->State().run.QuestCoolCur[0], kQuestCoolMax);
  EXPECT_TRUE(gm->GameStart());
  EXPECT_FALSE(Offered());
  ASSERT_NE(QuestBoss(), nullptr);
  EXPECT_TRUE(QuestBoss()->King);
  EXPECT_TRUE(QuestBoss()->Using);
  EXPECT_EQ(QuestBoss()->LifeTime, 500);

  // Unlike the offer, the fight leaves the run live, so the locked buttons are what keeps the
  // player from moving the ship.
  EXPECT_TRUE(ButtonsLocked());
  EXPECT_FALSE(moveUp->Click());
  Steps(100);
  EXPECT_EQ(gm->State().run.LightYear, 70) << "the ship stays where it stopped";
  EXPECT_FALSE(ResultShown()) << "the giant meteor is still in play";
}

// Win or lose, an accepted quest is not offered again before its full cooldown has passed.
TEST_F(Quests, AnAcceptedQuestWaitsForItsFullCooldownWonOrLost) {
  for (bool won : {true, false}) {
    gm->State().run.QuestCoolCur[0] = 0;
    StopAt(70);
    gm->DoMarse();
    // Destroyed by the weapons, or by touching the ship: the giant meteor dies at its next step.
    QuestBoss()->HPPoint = 0;
    // Killed marks a meteor that ended by touching the ship, so it is the losing case; with it
    // false, zero HPPoint counts as a win.
    QuestBoss()->Killed = !won;
    Steps(1);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(gm->Txt_QuestEnd->text, won ? "★ 퀘스트 성공 ★" : "★ 퀘스트 실패 ★");
    EXPECT_FALSE(QuestBoss()->Using);
    gm->QuestEnd();
    EXPECT_TRUE(ButtonsInteractable());

    // The margins absorb float rounding: with N steps in a cooldown, the first press comes after
    // about N - 10 steps and has to be too early, the second after about N + 10.
    const int cooldownSteps = static_cast<int>(kQuestCoolMax / eng::Scene::kFixedStep);
    Steps(cooldownSteps - 10);
    ASSERT_TRUE(moveStop->Click());
    EXPECT_FALSE(Offered()) << (won ? "won" : "lost");
    Steps(20);
    ASSERT_TRUE(moveStop->Click());
    EXPECT_TRUE(Offered()) << (won ? "won" : "lost");
    gm->QuestNo();
  }
}

TEST_F(Quests, SuccessShowsTheAreasRewardAndPaysIt) {
  ship->State().wallet.Money = 1000;
  ship->State().wallet.Stone = 3;
  StopAt(400);
  gm->DoMarse();
  gm->ClearUranu();
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(gm->GameStart());
  EXPECT_TRUE(ButtonsLocked());
  EXPECT_EQ(gm->Txt_QuestEnd->text, "★ 퀘스트 성공 ★");
  EXPECT_EQ(gm->Txt_QuestGet->text, "- 자금 : 1555,000,000원\n- 암석 : 120개");
  // Paid when the result appears, before QuestEnd: 1,000 + 1,555,000,000 in money and 3 + 120
  // rocks.
  EXPECT_EQ(ship->State().wallet.Money, 1'555'001'000);
  EXPECT_EQ(ship->State().wallet.Stone, 123);

  gm->QuestEnd();
  EXPECT_FALSE(ResultShown());
  EXPECT_TRUE(gm->GameStart());
  EXPECT_TRUE(ButtonsInteractable());
}

TEST_F(Quests, RewardsStopAtTheCaps) {
  ship->State().wallet.Money = core::kMoneyCap - 100'000'000;
  ship->State().wallet.Stone = core::kStoneCap - 10;
  // The room left is 100,000,000 in money and 10 rocks, so the test holds only while this reward
  // is at least that large.
  gm->ClearMarse();
  EXPECT_EQ(ship->State().wallet.Money, core::kMoneyCap);
  EXPECT_EQ(ship->State().wallet.Stone, core::kStoneCap);
}

TEST_F(Quests, FailureShowsTheConsolationAndPaysNothing) {
  ship->State().wallet.Money = 1000;
  gm->FailMarse();
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(gm->Txt_QuestEnd->text, "★ 퀘스트 실패 ★");
  EXPECT_EQ(gm->Txt_QuestGet->text, "다음 기회에…");
  EXPECT_EQ(ship->State().wallet.Money, 1000);
}

TEST_F(Quests, TheBoosterRewardGrants120Seconds) {
  ship->State().levels.BurnTime = 3;
  ASSERT_TRUE(gm->Invoke("ShowRewardedAd"));
  // The reward sets the time and does not add to it: 3 becomes 120, not 123.
  EXPECT_EQ(ship->State().levels.BurnTime, 120);
}

// A fight whose giant meteor leaves play without a result ends as lost, so the buttons come back.
TEST_F(Quests, AFightThatLosesItsGiantMeteorEndsAsLost) {
  struct Case {
    const char* how;
    std::function<void(Quests&)> leave;
  };
  const Case cases[] = {
      {"its life time runs out", [](Quests& q) { q.QuestBoss()->LifeTime = 0; }},
      {"the warp to Earth removes it", [](Quests& q) { q.gm->WarpEarth(); }},
  };
  for (const Case& c : cases) {
    // The previous case started this cooldown and ran only a few steps, so without the reset the
    // quest would not be offered.
    gm->State().run.QuestCoolCur[0] = 0;
    // WarpEarth does nothing while its charge is above 0.
    gm->State().run.EarthCoolCur = 0;
    StopAt(70);
    gm->DoMarse();
    c.leave(*this);
    Steps(3);
    EXPECT_TRUE(ResultShown()) << c.how;
    EXPECT_EQ(gm->Txt_QuestEnd->text, "★ 퀘스트 실패 ★") << c.how;
    EXPECT_FALSE(gm->GameStart()) << c.how;
    gm->QuestEnd();
    EXPECT_TRUE(ButtonsInteractable()) << c.how;
    EXPECT_TRUE(gm->GameStart()) << c.how;
    Steps(10);
    EXPECT_FALSE(ResultShown()) << c.how << ": one result only";
  }
}

class QuestsWithoutGiantMeteors : public Quests {
 protected:
  QuestsWithoutGiantMeteors() : Quests(0) {}
};

TEST_F(QuestsWithoutGiantMeteors, AFightWithoutItsGiantMeteorEndsAsLostAtOnce) {
  StopAt(70);
  gm->DoMarse();
  EXPECT_EQ(gm->State().run.QuestCoolCur[0], kQuestCoolMax);
  // No step has run: DoMarse itself has to end the fight when there is no meteor to send, and the
  // cooldown is spent all the same.
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(gm->Txt_QuestEnd->text, "★ 퀘스트 실패 ★");
  gm->QuestEnd();
  EXPECT_TRUE(ButtonsInteractable());
}

}  // namespace
}  // namespace runtest
