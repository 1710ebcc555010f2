// The run controller's start-up, movement, displays, local save, title screen, exit dialog and warp.
#include <set>
#include <string>

#include "core/Tags.hpp"
#include "platform/Input.hpp"
#include "platform/LocalServicesStore.hpp"
#include "run/RunScene.hpp"

namespace runtest {
namespace {

const std::string& SpriteOf(const eng::Ref<eng::UiImage>& image) { return eng::SpriteName(image->sprite); }

using RunController = RunScene;

// The fixture does not start the scene by itself: each test calls Start, so it can first write the
// stored values or fields that start-up reads.
TEST_F(RunController, StartUpKeepsTheScreenAwakeAndSpinsFourPlanets) {
  Start();
  EXPECT_TRUE(os.screenAwake);
  for (auto* planet : {&gm->Earth, &gm->Marse, &gm->Moons, &gm->Jupit}) {
    const float spin = (*planet)->GetComponent<eng::Body>()->angularVelocity;
    EXPECT_GE(spin, 30);
    EXPECT_LE(spin, 100);
  }
  EXPECT_EQ(gm->Satur->GetComponent<eng::Body>()->angularVelocity, 0);
  EXPECT_EQ(gm->Uranu->GetComponent<eng::Body>()->angularVelocity, 0);
  EXPECT_FALSE(gm->GameStart());
}

TEST_F(RunController, StartUpSignsThePlayerIn) {
  Start();
  for (int i = 0; i < 3; ++i) scene->Frame(1.0 / 60);
  EXPECT_TRUE(gameServices.Activated());
  EXPECT_TRUE(gameServices.IsAuthenticated());
  EXPECT_TRUE(signIn->bLogin);
}

TEST_F(RunController, AFreshStoreLoadsDefaultsAndTheFirstStepSavesEveryKey) {
  gm->StartBestLightYear = 12;  // the scene's value is the default
  Start();
  EXPECT_EQ(gm->State().run.LightYear, 0);
  EXPECT_EQ(gm->State().run.EarthCoolCur, 0);
  EXPECT_EQ(gm->State().run.StarCur, 0);
  EXPECT_EQ(gm->State().run.BestLightYear, 12);
  EXPECT_EQ(gm->State().run.NewPlayer, 0);
  EXPECT_EQ(gm->State().run.FBShare, 0);
  EXPECT_EQ(gm->State().run.QuestCoolCur, std::vector<float>(5, 0));

  std::set<std::string> keys;
  for (const auto& [key, value] : prefs.Values()) keys.insert(key);
  // The whole set is compared, so a key that is added, dropped or renamed fails here; each of the
  // five cooldowns has its own key, ending in its index.
  EXPECT_EQ(keys, (std::set<std::string>{"LightYear", "EarthCoolCur", "StarCur", "BestLightYear", "NewPlayer",
                                         "FBShare", "QuestCoolCur0", "QuestCoolCur1", "QuestCoolCur2",
                                         "QuestCoolCur3", "QuestCoolCur4"}));
  EXPECT_EQ(prefs.GetFloat("BestLightYear", -1), 12);
  // Compared as a typed value: the flag has to be stored as an int32, not as a float.
  EXPECT_EQ(prefs.Get("NewPlayer"), eng::PrefStore::Value{int32_t{0}});
}

TEST_F(RunController, StoredStateComesBackExactly) {
  prefs.SetFloat("LightYear", 123.456f);
  prefs.SetFloat("EarthCoolCur", 7.25f);
  prefs.SetFloat("StarCur", 3.5f);
  prefs.SetFloat("BestLightYear", 456.789f);
  prefs.SetInt("NewPlayer", 1);
  prefs.SetInt("FBShare", 1);
  for (int i = 0; i < 5; ++i) prefs.SetFloat("QuestCoolCur" + std::to_string(i), 10.5f + static_cast<float>(i));
  Start();
  EXPECT_EQ(gm->State().run.LightYear, 123.456f);
  EXPECT_EQ(gm->State().run.EarthCoolCur, 7.25f);
  EXPECT_EQ(gm->State().run.StarCur, 3.5f);
  EXPECT_EQ(gm->State().run.BestLightYear, 456.789f);
  EXPECT_EQ(gm->State().run.NewPlayer, 1);
  EXPECT_EQ(gm->State().run.FBShare, 1);
  EXPECT_EQ(gm->State().run.QuestCoolCur, (std::vector<float>{10.5f, 11.5f, 12.5f, 13.5f, 14.5f}));
  EXPECT_FALSE(gm->FBSharingButton->interactable) << "the sharing reward was taken before";
}

TEST_F(RunController, TheStoreIsWrittenOncePerSecondLiveOrNot) {
  Start();
  gm->State().run.LightYear = 5;
  // 45 steps of 0.02 s are 0.9 s, too early for the next save, so the store still holds the 0
  // written at start-up. Ten more make 1.1 s, past it. LiveAt is not called here, so the save
  // cannot depend on a live run.
  Steps(45);
  EXPECT_EQ(prefs.GetFloat("LightYear", -1), 0);
  Steps(10);
  EXPECT_EQ(prefs.GetFloat("LightYear", -1), 5);
}

TEST_F(RunController, MovementTable) {
  struct Case {
    int32_t code;
    float rate, scroll, speed, fast;
  };
  // Rate is in light-years and scroll in units, both per second. One step of code 3 adds 5 × 0.02
  // = 0.1 light-years and scrolls −150 × 0.02 = −3 units, so the background runs against the
  // travel.
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {1, 0.2f, -15, 1, 0}, {2, -0.2f, 15, 1, 0}, {3, 5, -150, 1, 1}, {4, -5, 150, 1, 1},
  };
  Start();
  for (const Case& c : cases) {
    LiveAt(100);
    // Reset in each case to show that only outward travel raises the record: code 1 ends at
    // 100.004 and lifts it, code 2 ends at 99.996 and leaves it at 100.
    gm->State().run.BestLightYear = 100;
    gm->State().run.MoveCode = c.code;
    gm->Space_0->transform().SetPosition({0, 0, 0});
    // -1 is outside the expected values, so the check fails unless the step writes the parameter,
    // even when it writes 0.
    shipAnimator->SetFloat("Speed", -1);
    shipAnimator->SetFloat("Fast", -1);
    Steps(1);
    const float expected = 100.0f + c.rate * eng::Scene::kFixedStep;
    EXPECT_EQ(gm->State().run.LightYear, expected) << c.code;
    EXPECT_EQ(gm->State().run.BestLightYear, c.rate > 0 ? expected : 100.0f) << c.code;
    EXPECT_EQ(gm->Space_0->transform().Position().y, c.scroll * eng::Scene::kFixedStep) << c.code;
    EXPECT_EQ(shipAnimator->GetFloat("Speed"), c.speed) << c.code;
    EXPECT_EQ(shipAnimator->GetFloat("Fast"), c.fast) << c.code;
  }
}

TEST_F(RunController, AnUnknownMovementCodeMovesNothing) {
  Start();
  LiveAt(100);
  gm->State().run.MoveCode = 7;
  // Code 0 writes a Speed of 0, but an unknown code leaves the animator untouched, so the 9
  // survives.
  shipAnimator->SetFloat("Speed", 9);
  Steps(10);
  EXPECT_EQ(gm->State().run.LightYear, 100);
  EXPECT_EQ(shipAnimator->GetFloat("Speed"), 9);
  EXPECT_EQ(gm->Space_0->transform().Position().y, 0);
}

TEST_F(RunController, BackgroundTilesWrapAt55) {
  Start();
  LiveAt(100);
  gm->State().run.MoveCode = 3;  // −3 units a step
  // -54 - 3 = -57 is past -55, so the tile jumps to exactly 55 and the overshoot of 2 units is
  // dropped. The other direction mirrors it: 54 + 3 = 57 becomes -55.
  gm->Space_0->transform().SetPosition({0, -54, 0});
  Steps(1);
  EXPECT_EQ(gm->Space_0->transform().Position(), (core::Vec3{0, 55, 0}));
  EXPECT_EQ(gm->Space_1->transform().Position(), (core::Vec3{0, 52, 0}));

  gm->State().run.MoveCode = 4;  // +3 units a step
  gm->Space_0->transform().SetPosition({0, 54, 0});
  Steps(1);
  EXPECT_EQ(gm->Space_0->transform().Position(), (core::Vec3{0, -55, 0}));
}

TEST_F(RunController, ReachingEarthStopsAtExactlyZero) {
  struct Case {
    float from;
    int presses;  // of MoveDown: 1 normal speed (lit sprite), 2 fast (unlit)
    int steps;
    const char* downSprite;
  };
  Start();
  // Normal speed covers 0.2 × 0.02 = 0.004 a step: 0.01, 0.006, 0.002, then 0 on the third step.
  // Fast covers 0.1: 0.15, 0.05, then 0 on the second. The last step would pass Earth, so the
  // distance is set to 0 instead of going negative.
  for (const Case c : {Case{0.01f, 1, 3, "down_lit"}, Case{0.15f, 2, 2, "down_unlit"}}) {
    LiveAt(c.from);
    for (int i = 0; i < c.presses; ++i) gm->MoveDown();
    Steps(c.steps - 1);
    EXPECT_GT(gm->State().run.LightYear, 0);
    Steps(1);
    EXPECT_EQ(gm->State().run.LightYear, 0.0f);
    EXPECT_EQ(gm->State().run.MoveCode, 0);
    // Arrival clears the movement code but not the button, which still looks as the last press
    // left it.
    EXPECT_EQ(SpriteOf(gm->But_MovDw), c.downSprite);
    gm->MoveStop();
  }
}

TEST_F(RunController, MovementButtonsToggleSpeedAndSprites) {
  struct Press {
    eng::UiButton* RunScene::*button;
    int32_t code;
    const char* up;
    const char* down;
  };
  // The rows run in order, and each depends on the code the row before it left. A press in a new
  // direction starts at normal speed, a repeated press switches between normal and fast, and stop
  // gives 0. An arrow is lit only at normal speed in its own direction, codes 1 and 2.
  const Press presses[] = {
      {&RunScene::moveUp, 1, "up_lit", "down_unlit"},     {&RunScene::moveUp, 3, "up_unlit", "down_unlit"},
      {&RunScene::moveUp, 1, "up_lit", "down_unlit"},     {&RunScene::moveDown, 2, "up_unlit", "down_lit"},
      {&RunScene::moveDown, 4, "up_unlit", "down_unlit"}, {&RunScene::moveDown, 2, "up_unlit", "down_lit"},
      {&RunScene::moveUp, 1, "up_lit", "down_unlit"},     {&RunScene::moveStop, 0, "up_unlit", "down_unlit"},
  };
  Start();  // not live: the buttons still work
  for (const Press& p : presses) {
    ASSERT_TRUE((this->*p.button)->Click());
    EXPECT_EQ(gm->State().run.MoveCode, p.code);
    EXPECT_EQ(SpriteOf(gm->But_MovUp), p.up);
    EXPECT_EQ(SpriteOf(gm->But_MovDw), p.down);
  }
}

TEST_F(RunController, DistanceLabelGaugeAndPlanets) {
  Start();
  LiveAt(0);
  gm->State().run.EarthCoolCur = 15;
  Steps(1);
  EXPECT_EQ(gm->Txt_LightYear->text, "- 지구로 부터 : 0.00광년");
  // The gauge is drawn after the step takes its 0.02 s off: (60 - 14.98) / 60, about 0.75.
  const float left = 15.0f - eng::Scene::kFixedStep;
  EXPECT_EQ(gm->EarthWarp->fillAmount, (60 - left) / 60);

  LiveAt(10);
  Steps(1);
  EXPECT_EQ(gm->Txt_LightYear->text, "- 지구로 부터 : 10.00광년");
  // A planet sits 50 units up for each light-year still ahead: Marse at 70 light-years gives (70 -
  // 10) × 50 = 3000, and Earth, now behind the ship, (0 - 10) × 50 = -500.
  const std::pair<const eng::Ref<eng::GameObject>*, float> planets[] = {
      {&gm->Earth, -500}, {&gm->Marse, 3000},  {&gm->Moons, 1500},
      {&gm->Jupit, 5500}, {&gm->Satur, 10750}, {&gm->Uranu, 19500},
  };
  for (const auto& [planet, y] : planets) EXPECT_EQ((*planet)->transform().Position(), (core::Vec3{0, y, 0}));

  LiveAt(70.15f);
  Steps(1);
  EXPECT_EQ(gm->Txt_LightYear->text, "- 지구로 부터 : 70.15광년");
}

TEST_F(RunController, NothingMovesWhileTheRunIsNotLive) {
  Start();
  gm->State().run.LightYear = 10;
  gm->State().run.MoveCode = 3;
  gm->State().run.EarthCoolCur = 5;
  // At code 3 this second would add 5 light-years if the run were live.
  Steps(50);
  EXPECT_EQ(gm->State().run.LightYear, 10);
  EXPECT_EQ(gm->State().run.EarthCoolCur, 5);
  EXPECT_EQ(gm->Txt_LightYear->text, "");
}

TEST_F(RunController, TitleScreenOfANewPlayerLeadsToTheComic) {
  Start();
  gm->MainStart();
  EXPECT_EQ(prefs.Get("NewPlayer"), eng::PrefStore::Value{int32_t{1}}) << "written at once";
  EXPECT_FALSE(gm->MainImage->activeSelf());
  EXPECT_TRUE(gm->Cartoon->activeSelf());
  // The comic holds the run back until CartoonStart. The flag is stored before that, so a player
  // who leaves during the comic is treated as returning next time.
  EXPECT_FALSE(gm->GameStart());
  gm->CartoonStart();
  EXPECT_FALSE(gm->Cartoon->activeSelf());
  EXPECT_TRUE(gm->GameStart());
}

TEST_F(RunController, TitleScreenOfAReturningPlayerStartsTheRun) {
  prefs.SetInt("NewPlayer", 1);
  Start();
  gm->MainStart();
  EXPECT_FALSE(gm->MainImage->activeSelf());
  EXPECT_FALSE(gm->Cartoon->activeSelf());
  EXPECT_TRUE(gm->GameStart());
}

TEST_F(RunController, BackKeyPausesBehindTheExitDialogAndNoResumes) {
  Start();
  LiveAt(100);
  gm->State().run.MoveCode = 3;
  services.input.Press(eng::Key::Back);
  scene->Frame(0.02);
  EXPECT_EQ(scene->TimeScale(), 0);
  EXPECT_TRUE(exitDialog->activeSelf());

  const float paused = gm->State().run.LightYear;
  // Two seconds of frames at code 3 would add 10 light-years; the time scale of 0 is what holds
  // the ship.
  for (int i = 0; i < 20; ++i) scene->Frame(0.1);
  EXPECT_EQ(gm->State().run.LightYear, paused);

  gm->ExitNo();
  EXPECT_EQ(scene->TimeScale(), 1);
  EXPECT_FALSE(exitDialog->activeSelf());
  scene->Frame(0.1);
  EXPECT_GT(gm->State().run.LightYear, paused);
}

TEST_F(RunController, BackKeyIsIgnoredWhileACloudOperationRuns) {
  Start();
  gm->PushHold(core::Hold::Cloud);  // as a cloud save or load does while it runs
  services.input.Press(eng::Key::Back);
  scene->Frame(0.02);
  EXPECT_FALSE(exitDialog->activeSelf());
  EXPECT_EQ(gm->ScreenUp(), GMMove::Screen::CloudBusy);
  // Each PushHold needs its PopHold. The time scale is back at 1 right away, which shows that the
  // ignored key left no pause of its own behind.
  gm->PopHold(core::Hold::Cloud);
  EXPECT_EQ(scene->TimeScale(), 1);
}

TEST_F(RunController, LeavingWhileSignedOutQuitsAtOnce) {
  Start();
  gameServices.SignOut();
  services.input.Press(eng::Key::Back);
  scene->Frame(0.02);
  // With nobody signed in there is no cloud save to wait for, so the quit is requested inside this
  // call, without another frame.
  gm->ExitYes();
  EXPECT_TRUE(cloud->AfterQuit);
  EXPECT_TRUE(os.quitRequested);
}

TEST_F(RunController, LeavingWhileSignedInQuitsAfterTheCloudSave) {
  Start();
  for (int i = 0; i < 3; ++i) scene->Frame(1.0 / 60);
  ASSERT_TRUE(gameServices.IsAuthenticated());
  services.input.Press(eng::Key::Back);
  scene->Frame(0.02);
  gm->ExitYes();
  EXPECT_TRUE(cloud->LoadUsing);
  EXPECT_FALSE(os.quitRequested);
  // The save needs further frames to finish; the limit of six ends the loop if it never does.
  for (int i = 0; i < 6 && !os.quitRequested; ++i) scene->Frame(1.0 / 60);
  EXPECT_TRUE(os.quitRequested);
  // A new store opened on the same folder finds the save, so it was written to disk and not just
  // held in memory.
  EXPECT_TRUE(eng::LocalServicesStore(dataDir.path()).ReadSavedGame("Orbalune").has_value());
}

TEST_F(RunController, WarpEarthIsRefusedWhileNotLiveOrCharging) {
  struct Case {
    bool live;
    float charging;
  };
  Start();
  // Each case breaks one condition only: first not live with the charge ready, then live with 0.5
  // s still to go. Either one alone has to refuse the warp.
  for (const Case c : {Case{false, 0}, Case{true, 0.5f}}) {
    gm->State().run.LightYear = 100;
    gm->Change(c.live ? GMMove::ScreenChange::RunStarted : GMMove::ScreenChange::MenuOpened);
    gm->State().run.EarthCoolCur = c.charging;
    gm->State().run.MoveCode = 3;
    gm->WarpEarth();
    EXPECT_EQ(gm->State().run.LightYear, 100);
    EXPECT_EQ(gm->State().run.EarthCoolCur, c.charging);
    EXPECT_EQ(gm->State().run.MoveCode, 3);
  }
}

TEST_F(RunController, WarpEarthClearsPlayAndSavesAtOnce) {
  Start();
  LiveAt(300);
  gm->State().run.BestLightYear = 350;
  // A charge slightly below 0 counts as ready, just as 0 does.
  gm->State().run.EarthCoolCur = -0.01f;
  gm->State().run.QuestCoolCur[2] = 40;
  gm->MoveUp();
  for (int i = 0; i < 3; ++i) mobPool->MakeMob(0, 0);
  for (int i = 0; i < 2; ++i) starPool->MakeStar(0, 0);
  ASSERT_EQ(ActiveMobs().size(), 3u);
  ASSERT_EQ(ActiveStars(), 2);

  gm->WarpEarth();
  EXPECT_EQ(gm->State().run.MoveCode, 0);
  EXPECT_EQ(SpriteOf(gm->But_MovUp), "up_lit") << "the button sprites are left as they are";
  EXPECT_EQ(gm->State().run.EarthCoolCur, 60);
  EXPECT_EQ(warpAnimator->CurrentState(), "Warp");
  EXPECT_EQ(gm->State().run.LightYear, 0);
  EXPECT_TRUE(ActiveMobs().empty());
  EXPECT_EQ(ActiveStars(), 0);
  // No step has run since the warp, so it has to write the store itself and not leave it to the
  // once-a-second save.
  EXPECT_EQ(prefs.GetFloat("LightYear", -1), 0);
  EXPECT_EQ(prefs.GetFloat("EarthCoolCur", -1), 60);
  EXPECT_EQ(gm->State().run.BestLightYear, 350);
  EXPECT_EQ(gm->State().run.QuestCoolCur[2], 40);
  EXPECT_EQ(gm->CoolCur, kNever);
}

}  // namespace
}  // namespace runtest
