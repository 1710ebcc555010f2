/*
 * Plays the real game for a moment and then runs the health check on it, sound or deliberately
 * spoiled. The fixture steps the scene, a test damages the state in memory, the store on disk or
 * the scene, and the check returns its problems while its report gathers in a stream. The last
 * test drives the timed entry point instead.
 */
#include "app/HealthCheck.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.hpp"
#include "app/DataDirectory.hpp"
#include "platform/GameObject.hpp"
#include "platform/headless/CountingAudio.hpp"
#include "platform/headless/HeadlessClock.hpp"
#include "ship/PlayerMove.hpp"

namespace {

// The shipped game in a fresh data directory, a few seconds in.
class HealthCheckTest : public testing::Test {
 protected:
  HealthCheckTest()
      : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")),
        os_(clock_),
        game_(data_, app::GameConfig{dir_.path(), 1, {}, &os_, &audio_}),
        checks_(game_, app::PrefsFile(dir_.path()), 60, out_) {
    for (int i = 0; i < 120; ++i) game_.scene().Frame(eng::VirtualClock::kFrameSeconds);
  }
  PlayerMove& ship() { return *game_.built().player->GetComponent<PlayerMove>(); }
  std::vector<std::string> Check() { return checks_.CheckNow(60).problems; }

  // Order matters: the game is handed pointers to os_ and audio_, and checks_ is built on game_
  // and out_, so a member moved below its user would be handed over before it is constructed.
  apptest::TempDir dir_;
  scene::SceneData data_;
  eng::VirtualClock clock_;
  eng::HeadlessOs os_;
  eng::CountingAudio audio_;
  app::Game game_;
  std::ostringstream out_;
  app::HealthCheck checks_;
};

TEST_F(HealthCheckTest, ASoundGamePassesAndSaysSo) {
  EXPECT_TRUE(Check().empty());
  EXPECT_FALSE(checks_.Failed());
  // 60 s / 3600 is 0.0167 h, printed as 0.02; rfind at position 0 accepts only a prefix.
  EXPECT_EQ(out_.str().rfind("check 0.02 h: ok: wall ", 0), 0u) << out_.str();
  EXPECT_NE(out_.str().find("objects "), std::string::npos);
}

TEST_F(HealthCheckTest, FindsValuesBeyondTheirCaps) {
  ship().State().wallet.Money = -1;
  ship().State().levels.AddonLev[12] = 501;  // M stops at 500
  ship().State().wallet.PowerStone = -3;
  // Problems come in the check's own order, not that of the writes above: PowerStone was spoiled
  // last but precedes AddonLev12.
  std::vector<std::string> problems = Check();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "Money is -1, outside 0 … 500000000000");
  EXPECT_EQ(problems[1], "PowerStone is -3, outside 0 … 2000000000");
  EXPECT_EQ(problems[2], "AddonLev12 is 501, outside 0 … 500");
  EXPECT_TRUE(checks_.Failed());
  EXPECT_NE(out_.str().find("FAILED"), std::string::npos);
}

// The store on disk is changed behind the game's back: what a restart would load is not the game.
TEST_F(HealthCheckTest, FindsAStoreOnDiskThatDiffersFromTheGame) {
  ASSERT_TRUE(Check().empty());
  {
    // A second store on the same file, so the edit reaches the disk but not the store the game
    // holds in memory.
    eng::PrefStore disk(app::PrefsFile(dir_.path()));
    disk.SetInt("BasicLevel", 40);
    disk.Flush();
  }
  std::vector<std::string> problems = Check();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "the preference store on disk differs from the one in memory");
  EXPECT_EQ(problems[1], "the store on disk has BasicLevel = 40, the game 0");
}

TEST_F(HealthCheckTest, FindsCopiesThatAreNeverDestroyed) {
  eng::GameObject& original = game_.scene().CreateTemplate("Leaky");
  // The <= makes kCopyBound + 1 copies, one more than the bound.
  for (int i = 0; i <= app::HealthCheck::kCopyBound; ++i) game_.scene().Instantiate(original, {}, 0);
  std::vector<std::string> problems = Check();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("objects copied from templates are alive"), std::string::npos) << problems[0];
}

// Checks run when the device clock reaches each multiple of the interval, once each.
TEST_F(HealthCheckTest, RunsOnceAtEveryInterval) {
  // 185 passes both 120 and 180, so that one call adds two checks, each stamped with its multiple
  // and not with 185.
  for (double seconds : {30.0, 59.99, 60.0, 60.5, 119.0, 185.0}) checks_.CheckDue(seconds);
  ASSERT_EQ(checks_.History().size(), 3u);
  EXPECT_EQ(checks_.History()[0].deviceSeconds, 60);
  EXPECT_EQ(checks_.History()[2].deviceSeconds, 180);
}

}  // namespace
