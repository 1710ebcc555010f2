// The cloud save and load flow, row by row of its states: idle, opening for save, writing, opening for
// load, reading; with the exit path, cancels and late completions.
#include <gtest/gtest.h>

#include "services/CloudFixture.hpp"
#include "services/GoldenSaveStream.hpp"
#include "services/SaveEntryCodec.hpp"

namespace {

using services_test::CloudFixture;
using services_test::FixedClockOs;
using services_test::Mode;

class CloudFlow : public CloudFixture {
 protected:
  // A test that set its own time scale passes it here to show that the scale was left alone;
  // otherwise normal speed is expected.
  void ExpectIdle(float timeScale = 1) const {
    EXPECT_FALSE(cloud_->LoadUsing);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(scene_->TimeScale(), timeScale);
  }
  void ExpectBusy() const {
    EXPECT_TRUE(cloud_->LoadUsing);
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(Paused());
  }
};

TEST_F(CloudFlow, SaveOpensWritesTheRecordAndResumes) {
  SetDistinctState();
  cloud_->SaveToCloud();
  ExpectBusy();
  client_->Pump(0);
  client_->Pump(0);  // opened: now writing
  ExpectBusy();
  // Nothing is stored while the write is still pending, so the save appears only once it
  // completes.
  EXPECT_FALSE(StoredGame().has_value());
  Settle();
  ExpectIdle();
  EXPECT_FALSE(os_.quitRequested);

  const auto stored = StoredGame();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->data, EncodeSaveEntry(cloud_->SaveFile));
  // Comparing the bytes with SaveFile alone would also pass for a record of default values; this
  // shows that the ship's state was copied into it.
  EXPECT_EQ(cloud_->SaveFile.Money, 987654321.125);
  EXPECT_EQ(stored->description, "Saved game at " + eng::LocalDateTimeText(os_.now));
  // The line above would follow any change in LocalDateTimeText, while this literal pins the
  // format.
  EXPECT_EQ(stored->description, "Saved game at 2026-03-04 05:06:07");
  // The played time sent with a save is the clock's time of day, not a duration of play.
  EXPECT_EQ(stored->playedTime, FixedClockOs::kTimeOfDay);
}

TEST_F(CloudFlow, SavePressedTwiceStartsOneOperation) {
  cloud_->SaveToCloud();
  cloud_->SaveToCloud();
  EXPECT_EQ(client_->PendingCount(), 1u);
  Settle();
  ExpectIdle();
}

TEST_F(CloudFlow, SignedOutSaveAndLoadDoNothingVisible) {
  Reconnect(Mode("signed-out"));
  // A scale that is neither 0 nor 1 reveals both a needless pause and a needless resume.
  scene_->SetTimeScale(0.5f);
  cloud_->SaveToCloud();
  // Opened by hand to show that LoadFromCloud closes the confirmation even when it goes no
  // further.
  dialog_->SetActive(true);
  cloud_->LoadFromCloud();
  EXPECT_FALSE(dialog_->activeSelf());
  ExpectIdle(0.5f);
  EXPECT_EQ(client_->PendingCount(), 0u);
  EXPECT_FALSE(os_.quitRequested);
}

TEST_F(CloudFlow, ExitSignedOutQuitsAtOnce) {
  Reconnect(Mode("signed-out"));
  gm_->ExitYes();
  EXPECT_TRUE(os_.quitRequested);
  EXPECT_EQ(client_->PendingCount(), 0u);
}

TEST_F(CloudFlow, ExitSignedInQuitsOnlyAfterTheWrite) {
  gm_->ExitYes();
  EXPECT_TRUE(cloud_->AfterQuit);
  ExpectBusy();
  client_->Pump(0);
  client_->Pump(0);
  // The open is done and the write is under way; quitting here could cut it off.
  EXPECT_FALSE(os_.quitRequested);
  Settle();
  EXPECT_TRUE(StoredGame().has_value());
  EXPECT_TRUE(os_.quitRequested);
}

TEST_F(CloudFlow, EveryOpenFailureEndsThePauseAndTheExitPathQuitsAnyway) {
  for (const char* status : {"timeout", "internal", "auth", "bad-input"}) {
    SCOPED_TRACE(status);
    Reconnect(Mode(std::string("fail-open=") + status));
    os_.quitRequested = false;
    cloud_->AfterQuit = false;
    cloud_->SaveToCloud();
    Settle();
    ExpectIdle();
    EXPECT_FALSE(os_.quitRequested);

    cloud_->AfterQuit = true;
    cloud_->SaveToCloud();
    Settle();
    ExpectIdle();
    EXPECT_TRUE(os_.quitRequested);

    SetDistinctState();
    StoreSavedGame(EncodeSaveEntry(golden::State()));
    cloud_->LoadFromCloud();
    Settle();
    ExpectIdle();
    EXPECT_EQ(ship_->State().wallet.Money, 987654321.125) << "a failed open changes nothing";
  }
}

// The write's completion ends the pause and quits even though nothing was stored, so a failing
// service cannot keep the player from leaving.
TEST_F(CloudFlow, AWriteFailureIsTreatedAsSuccess) {
  Reconnect(Mode("fail-commit=internal"));
  gm_->ExitYes();
  Settle();
  ExpectIdle();
  EXPECT_TRUE(os_.quitRequested);
  EXPECT_FALSE(StoredGame().has_value());
}

TEST_F(CloudFlow, ExitThenCancelKeepsTheDialogPausedAndTheWriteCompletesWithoutQuitting) {
  gm_->Change(GMMove::ScreenChange::ExitAsked);  // the exit dialog holds the game
  gm_->ExitYes();
  cloud_->Cancling();
  EXPECT_FALSE(cloud_->LoadUsing);
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(cloud_->AfterQuit);
  EXPECT_TRUE(Paused());
  Settle();
  EXPECT_TRUE(StoredGame().has_value()) << "the save already asked for is still written";
  EXPECT_FALSE(os_.quitRequested);
  EXPECT_TRUE(Paused());
}

// Here AfterQuit is not set, so cancelling puts the time scale back to 1 at once, without waiting
// for the pending save.
TEST_F(CloudFlow, CancelOutsideTheExitPathResumesAndDoesNothingWhenIdle) {
  cloud_->Cancling();
  ExpectIdle();
  cloud_->SaveToCloud();
  cloud_->Cancling();
  ExpectIdle();
}

TEST_F(CloudFlow, ConfirmationShowsAndHidesAndLoadReplacesTheState) {
  StoreSavedGame(EncodeSaveEntry(golden::State()));
  cloud_->BeforeLoad();
  EXPECT_TRUE(dialog_->activeSelf());
  cloud_->CancleLoad();
  EXPECT_FALSE(dialog_->activeSelf());
  ExpectIdle();

  cloud_->BeforeLoad();
  cloud_->AfterQuit = true;
  cloud_->LoadFromCloud();
  EXPECT_FALSE(dialog_->activeSelf());
  ExpectBusy();
  Settle();
  ExpectIdle();
  EXPECT_EQ(ship_->State().wallet.Money, 123456789.25);
  EXPECT_EQ(gm_->State().run.LightYear, 1234.5f);
  EXPECT_EQ(cloud_->LoadFile, golden::State());
  EXPECT_FALSE(os_.quitRequested) << "the load path never quits";
}

TEST_F(CloudFlow, LoadDuringASaveOnlyClosesTheConfirmation) {
  cloud_->SaveToCloud();
  cloud_->BeforeLoad();
  cloud_->LoadFromCloud();
  EXPECT_FALSE(dialog_->activeSelf());
  // Still the one operation of the save; the busy state checked next belongs to it as well.
  EXPECT_EQ(client_->PendingCount(), 1u);
  ExpectBusy();
}

TEST_F(CloudFlow, AReadFailureEndsThePauseWithTheStateUnchanged) {
  Reconnect(Mode("fail-read=timeout"));
  StoreSavedGame(EncodeSaveEntry(golden::State()));
  SetDistinctState();
  cloud_->LoadFromCloud();
  Settle();
  ExpectIdle();
  EXPECT_EQ(ship_->State().wallet.Money, 987654321.125);
}

TEST_F(CloudFlow, ALoadThatSucceedsAfterItsCancelStillApplies) {
  StoreSavedGame(EncodeSaveEntry(golden::State()));
  cloud_->LoadFromCloud();
  cloud_->Cancling();
  ExpectIdle();
  Settle();
  EXPECT_EQ(ship_->State().wallet.Money, 123456789.25);
  ExpectIdle();
}

// The busy state is one flag shared by all operations and does not record which of them set it.
// The save's completion therefore clears it for the load that was started later.
TEST_F(CloudFlow, ALateCompletionOfACancelledSaveEndsTheNewerLoad) {
  cloud_->SaveToCloud();
  cloud_->Cancling();
  cloud_->LoadFromCloud();
  ExpectBusy();
  client_->Pump(0);
  client_->Pump(0);  // the save's open: it writes
  client_->Pump(0);  // the load's open: it reads
  client_->Pump(0);  // the save's write ends the load's pause
  EXPECT_FALSE(cloud_->LoadUsing);
  EXPECT_FALSE(Paused());
}

TEST_F(CloudFlow, ARefusedStreamStillClosesThePanel) {
  StoreSavedGame(golden::Bytes({{"class.name", "03 41 42 43"}}));
  SetDistinctState();
  testing::internal::CaptureStderr();
  cloud_->LoadFromCloud();
  Settle();
  const std::string log = testing::internal::GetCapturedStderr();
  ExpectIdle();
  EXPECT_EQ(ship_->State().wallet.Money, 987654321.125);
  EXPECT_NE(log.find("the cloud save was not loaded"), std::string::npos);
}

TEST_F(CloudFlow, CompletionsAfterTheSceneIsGoneAreDropped) {
  cloud_->SaveToCloud();
  // The client belongs to the fixture and outlives the scene. Its open still completes, but no
  // CloudSaving is left to start the write, so nothing is stored.
  scene_.reset();
  Settle();
  EXPECT_EQ(client_->PendingCount(), 0u);
  EXPECT_FALSE(StoredGame().has_value());
}

TEST_F(CloudFlow, CompletionsArriveThroughPausedFrames) {
  testing::internal::CaptureStderr();  // the scene has no sign-in manager: "Nothing"
  // One frame is run beforehand so that the message it prints stays out of the test output.
  scene_->Frame(1.0 / 60);
  testing::internal::GetCapturedStderr();
  cloud_->SaveToCloud();
  const uint64_t stepsBefore = scene_->FixedStepCount();
  // There is no Pump or Settle here: the scene's own frames must deliver the completions, even at
  // time scale 0, or the pause would never end.
  for (int frame = 0; frame < 4; ++frame) scene_->Frame(1.0 / 60);
  ExpectIdle();
  EXPECT_TRUE(StoredGame().has_value());
  EXPECT_EQ(scene_->FixedStepCount(), stepsBefore) << "no fixed step ran while the save was paused";
}

}  // namespace
