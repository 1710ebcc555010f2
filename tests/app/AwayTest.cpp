#include "app/Away.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TempDir.hpp"
#include "app/DataDirectory.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/Session.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Ui.hpp"

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using Clock = std::chrono::system_clock;

TEST(AwayDuration, ReadsUnitsAndRefusesTheRest) {
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"8h", 8 * 3600.0}, {"90m", 5400.0}, {"1h30m", 5400.0}, {"45s", 45.0}, {"2d", 172800.0},
      {"3600", 3600.0},   {"0", 0.0},      {"1.5h", 5400.0},  {"", std::nullopt}, {"8x", std::nullopt},
      {"-1h", std::nullopt}, {"1h30", std::nullopt}, {"h", std::nullopt}, {"1e400s", std::nullopt}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(app::ParseDuration(text), seconds) << text;
}

// The wall clock of a machine, set by the test.
class SetClockOs final : public eng::RecordingOs {
 public:
  Clock::time_point Now() const override { return now; }
  Clock::time_point now{std::chrono::seconds(1'800'000'000)};
};

// The headless device's frames, on that wall clock.
class WallClockDevice final : public app::HeadlessDevice {
 public:
  explicit WallClockDevice(SetClockOs& os) : app::HeadlessDevice(3600, app::Speed::Max), os_(os) {}
  eng::Os& Os() override { return os_; }

 private:
  SetClockOs& os_;
};

class AwayClockTest : public testing::Test {
 protected:
  AwayClockTest() : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")) {
    app::EnsureDataDirectory(dataDir());
    eng::PrefStore store(app::PrefsFile(dataDir()));
    store.SetInt("NewPlayer", 1);
    store.Flush();
  }
  std::filesystem::path dataDir() const { return dir_.path() / "data"; }

  void StoreSavedAt(Clock::time_point when) {
    eng::PrefStore store(app::PrefsFile(dataDir()));
    store.SetString(app::kAwaySavedAtKey, std::to_string(app::AwayClock::Milliseconds(when)));
    store.Flush();
  }
  std::optional<int64_t> StoredSavedAt() const {
    return app::AwayClock::SavedAt(eng::PrefStore(app::PrefsFile(dataDir())));
  }

  // A session in the window's way (wall clock, offline progress on), `frames` frames of 1/60 s of
  // that clock; `between` runs before each frame.
  std::optional<app::AwayReport> Play(int frames, std::optional<double> budget = std::nullopt,
                                      const std::function<void(int, app::Session&)>& between = {},
                                      double sliceSeconds = 0) {
    app::SessionConfig config;
    config.dataDir = dataDir();
    config.away.enabled = true;
    config.away.wallClock = true;
    config.away.budgetSeconds = budget;
    config.away.sliceSeconds = sliceSeconds;
    app::Session session(std::make_unique<WallClockDevice>(os_), data_, config, out_, err_);
    for (int i = 0; i < frames; ++i) {
      if (between) between(i, session);
      EXPECT_TRUE(session.Step());
      os_.now += milliseconds(17);
    }
    session.Finish();
    return session.away();
  }

  apptest::TempDir dir_;
  scene::SceneData data_;
  SetClockOs os_;
  std::ostringstream out_, err_;
};

// The clock set back: nothing is credited, it is said once, and the later time stays the one kept, so
// the time between is not credited twice when the clock is put right.
TEST_F(AwayClockTest, AClockSetBackCreditsNothingAndKeepsTheLaterTime) {
  const Clock::time_point later = os_.now + hours(1);
  StoreSavedAt(later);
  const auto away = Play(120);
  ASSERT_TRUE(away);
  EXPECT_TRUE(away->clockSetBack);
  EXPECT_EQ(away->exactSeconds, 0);
  const std::string said = err_.str();
  const std::string line = "earlier than the last save";
  ASSERT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said more than once: " << said;
  EXPECT_EQ(StoredSavedAt(), app::AwayClock::Milliseconds(later));

  // Put right two hours on: only the hour since the kept time is credited.
  os_.now = later + hours(1);
  const auto next = Play(2);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->clockSetBack);
  EXPECT_NEAR(next->seconds, 3600, 0.1);
  EXPECT_NEAR(next->exactSeconds, 3600, 1.0 / 60);
}

// The clock set forward by a year: a week is credited at most, the part beyond the budget estimated
// at the played stretch's rates; the next start at the same time credits nothing more.
TEST_F(AwayClockTest, AYearForwardCreditsAWeekAtMostAndOnlyOnce) {
  StoreSavedAt(os_.now - hours(24 * 365));
  const auto away = Play(2, 0.3);
  ASSERT_TRUE(away);
  EXPECT_EQ(away->awaySeconds, 365 * 86400.0);
  EXPECT_EQ(away->seconds, app::kAwayCapSeconds);
  EXPECT_GE(away->exactSeconds, app::kAwayLeastExactSeconds);
  EXPECT_GT(away->estimatedSeconds, 0);
  EXPECT_NEAR(away->exactSeconds + away->estimatedSeconds, app::kAwayCapSeconds, 1e-6);
  // Never above the played stretch's rates.
  EXPECT_LE(static_cast<double>(away->estimatedGains.kills),
            static_cast<double>(away->gains.kills - away->estimatedGains.kills) / away->exactSeconds *
                away->estimatedSeconds);
  EXPECT_GE(*StoredSavedAt(), app::AwayClock::Milliseconds(os_.now) - 1000);

  EXPECT_FALSE(Play(2));
}

// The machine slept with the window open: the gap between two frames, beyond the frame's own cut, is
// played as time away instead of being dropped.
TEST_F(AwayClockTest, AMachineThatSleptWithTheGameOpenPlaysTheGap) {
  const auto away = Play(60, std::nullopt, [this](int frame, app::Session& session) {
    if (frame == 1) eng::FindButtonByAction(session.scene(), "GMMove.MainStart")->Click();  // the run is live
    if (frame == 30) os_.now += hours(1);
  });
  ASSERT_TRUE(away);
  EXPECT_NEAR(away->awaySeconds, 3600, 0.002);
  EXPECT_NEAR(away->exactSeconds, away->seconds, 1.0 / 60);
  EXPECT_GT(away->gains.reached + away->gains.kills, 0);
  EXPECT_FALSE(away->clockSetBack);
}

// In slices between frames (the window, the browser): the panel shows the progress and takes every
// click; its skip stops the exact play and estimates the rest, and the welcome-back card follows the
// title.
TEST_F(AwayClockTest, ASkipInTheWindowEstimatesTheRest) {
  StoreSavedAt(os_.now - hours(24));
  bool progressShown = false, welcomeShown = false;
  const auto away = Play(
      400, std::nullopt,
      [&](int frame, app::Session& session) {
        eng::GameObject* progress = session.scene().FindByName("UI_CatchUp");
        if (progress != nullptr && progress->activeSelf()) {
          progressShown = true;
          // The run's buttons behind it take no click.
          EXPECT_EQ(eng::ButtonAt(session.scene(), 490, 890), nullptr);
        }
        if (frame == 60) eng::FindButtonByAction(session.scene(), "AwayPanel.Skip")->Click();
        if (frame == 100) eng::FindButtonByAction(session.scene(), "GMMove.MainStart")->Click();
        if (eng::GameObject* card = session.scene().FindByName("UI_Welcome")) welcomeShown |= card->activeSelf();
      },
      0.01);
  ASSERT_TRUE(away);
  EXPECT_TRUE(away->skipped);
  EXPECT_GT(away->estimatedSeconds, 0);
  EXPECT_NEAR(away->exactSeconds + away->estimatedSeconds, 86400, 1e-6);
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(welcomeShown);
}

// While the catch-up plays in slices it takes the session's frames: the input and the watchers see
// none of them (Session.hpp, row 2a), and have them back once it ended.
TEST_F(AwayClockTest, TheCatchUpTakesTheFramesUntilItEnds) {
  class Seen final : public app::FrameObserver {
   public:
    explicit Seen(std::vector<uint64_t>& frames) : frames_(frames) {}
    void BeforeFrame(eng::Scene&, const app::Frame& frame) override { frames_.push_back(frame.index); }
    int Finish(const app::RunFacts&, std::ostream&, std::ostream&) override { return 0; }

   private:
    std::vector<uint64_t>& frames_;
  };
  StoreSavedAt(os_.now - hours(1));
  std::vector<uint64_t> seen;
  uint64_t frames = 0;
  const auto away = Play(
      200, std::nullopt,
      [&](int frame, app::Session& session) {
        if (frame == 0) session.Observe(std::make_unique<Seen>(seen), app::Session::Stage::Input);
        frames = session.Frames() + 1;
      },
      0.001);
  ASSERT_TRUE(away);
  EXPECT_NEAR(away->exactSeconds, 3600, 1.0 / 60);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0u);  // the start-up frame, which measured the time away
  EXPECT_GT(seen[1], 1u) << "the frames between were the catch-up's";
  EXPECT_EQ(seen.back(), frames - 1);
  EXPECT_EQ(seen.size(), frames - (seen[1] - 1));
}

}  // namespace
