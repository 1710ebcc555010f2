// Leaderboards, achievements and the sharing reward of the run controller.
#include <gtest/gtest.h>

#include "core/Rules.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "services/RecordingGameServices.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using Calls = std::vector<std::string>;

class RunServices : public testing::Test {
 protected:
  RunServices() {
    // The services hold plain pointers to the members below. client_, prefs_ and os_ are declared
    // before scene_, so they outlive it: members are destroyed in reverse order.
    services_.gameServices = &client_;
    services_.prefs = &prefs_;
    services_.os = &os_;
    scene_ = std::make_unique<eng::Scene>(services_);
    gm_ = &scene_->CreateObject("GM", "GM").AddComponent<GMMove>();
    // Filled by position: the first two name leaderboards, the third the BasicLevel achievement
    // and the last four the AddonLev entries 0 to 3.
    gm_->ServiceIds = {"best", "kills", "basic", "addA", "addB", "addC", "addD"};
    gm_->QuestCoolMax = {1, 1, 1, 1, 1};
    gm_->State().run.QuestCoolCur = {0, 0, 0, 0, 0};
    ship_ = &scene_->CreateObject("Player", "Player").AddComponent<PlayerMove>();
    gm_->Player = &ship_->gameObject();
    ship_->GM = gm_;
  }

  services_test::RecordingGameServices client_;
  eng::PrefStore prefs_;
  eng::RecordingOs os_;
  eng::Services services_;
  std::unique_ptr<eng::Scene> scene_;
  GMMove* gm_;
  PlayerMove* ship_;
};

// Each scene reports to its own entries: a second scene built in the same process with other
// identifiers changes nothing for the first.
TEST_F(RunServices, EachSceneKeepsItsOwnIdentifiers) {
  services_test::RecordingGameServices otherClient;
  eng::Services otherServices = services_;
  otherServices.gameServices = &otherClient;
  eng::Scene other(otherServices);
  auto& otherGm = other.CreateObject("GM", "GM").AddComponent<GMMove>();
  // Set after the first scene's identifiers: if the two shared them, the first scene would report
  // to best2 as well.
  otherGm.ServiceIds = {"best2", "kills2", "basic2", "addA2", "addB2", "addC2", "addD2"};
  auto& otherShip = other.CreateObject("Player", "Player").AddComponent<PlayerMove>();
  otherGm.Player = &otherShip.gameObject();
  otherShip.State().wallet.KillStones = 5;
  ship_->State().wallet.KillStones = 7;
  otherGm.ShowLeaderBoard();
  gm_->ShowLeaderBoard();
  EXPECT_EQ(client_.calls, (Calls{"ReportScore(0, best)", "ReportScore(7, kills)", "ShowLeaderboards"}));
  EXPECT_EQ(otherClient.calls, (Calls{"ReportScore(0, best2)", "ReportScore(5, kills2)", "ShowLeaderboards"}));
}

TEST_F(RunServices, LeaderboardReportsWholeLightYearsAndKillsThenOpens) {
  // The fraction is cut off, not rounded: 69.99 reports 69, not 70.
  gm_->State().run.BestLightYear = 69.99f;
  ship_->State().wallet.KillStones = 1234;
  gm_->ShowLeaderBoard();
  EXPECT_EQ(client_.calls, (Calls{"ReportScore(69, best)", "ReportScore(1234, kills)", "ShowLeaderboards"}));

  client_.calls.clear();
  // Converting a float too large for int32 is undefined in C++, so the score has to be limited
  // first; 3e10 becomes 2147483647.
  gm_->State().run.BestLightYear = 3e10f;  // beyond 32 bits: saturates
  gm_->ShowLeaderBoard();
  EXPECT_EQ(client_.calls.front(), "ReportScore(2147483647, best)");
}

TEST_F(RunServices, AchievementsReportExactlyWhatIsEarnedInTableOrder) {
  gm_->ShowAchievements();
  EXPECT_EQ(client_.calls, (Calls{"ShowAchievements"}));

  client_.calls.clear();
  ship_->State().levels.AddonLev[1] = 1;
  // A level above 1 still reports 100, so 1 and 7 count the same; entries left at 0 report
  // nothing.
  ship_->State().levels.AddonLev[3] = 7;
  gm_->ShowAchievements();
  EXPECT_EQ(client_.calls,
            (Calls{"ReportProgress(addB, 100)", "ReportProgress(addD, 100)", "ShowAchievements"}));

  client_.calls.clear();
  // Entries 1 and 3 keep their levels from above and are reported again, as earlier reports are
  // not remembered. The order follows the table, not the order in which levels were gained.
  ship_->State().levels.BasicLevel = 1;
  ship_->State().levels.AddonLev[0] = 1;
  ship_->State().levels.AddonLev[2] = 1;
  gm_->ShowAchievements();
  EXPECT_EQ(client_.calls,
            (Calls{"ReportProgress(basic, 100)", "ReportProgress(addA, 100)", "ReportProgress(addB, 100)",
                   "ReportProgress(addC, 100)", "ReportProgress(addD, 100)", "ShowAchievements"}));
}

TEST_F(RunServices, SharingGrantsFiveRocksOnceAndStoresIt) {
  ship_->State().wallet.Stone = 10;
  gm_->FaceBookSharing();
  EXPECT_EQ(gm_->State().run.FBShare, 1);
  EXPECT_EQ(ship_->State().wallet.Stone, 15);
  // No step has run since the call, so sharing writes both keys itself instead of waiting for a
  // regular save.
  EXPECT_EQ(prefs_.GetInt("FBShare", 0), 1);
  EXPECT_EQ(prefs_.GetInt("Stone", 0), 15);
  gm_->FaceBookSharing();
  EXPECT_EQ(ship_->State().wallet.Stone, 15);

  // Clearing the flag opens the reward again; with room for only 2 of the 5 rocks, the count ends
  // at the cap.
  gm_->State().run.FBShare = 0;
  ship_->State().wallet.Stone = core::kStoneCap - 2;
  gm_->FaceBookSharing();
  EXPECT_EQ(ship_->State().wallet.Stone, core::kStoneCap) << "capped as every gain of rocks is";
}

}  // namespace
