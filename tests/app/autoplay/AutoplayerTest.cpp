#include "app/autoplay/AutoplayObservers.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "../TempDir.hpp"
#include "PlayCommand.hpp"
#include "app/DataDirectory.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Session.hpp"
#include "app/Script.hpp"
#include "app/Summary.hpp"
#include "platform/PrefStore.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace {

// A game in a fresh data directory (or one prepared with stored keys), played headless by the
// autoplayer or by a script, as the command line does; Run goes on to a time of the device clock.
class Session {
 public:
  explicit Session(std::string script = {}, bool autoplay = true,
                   const std::vector<std::pair<std::string, eng::PrefStore::Value>>& stored = {},
                   uint64_t seed = 1)
      : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")), session_((Store(stored), Open(seed))) {
    session_.Observe(std::make_unique<app::ScriptPlayer>(app::ParseScript(script, "replay.txt"), "replay.txt", err_),
                     app::Session::Stage::Input);
    if (autoplay) session_.Observe(std::make_unique<app::AutoplayObserver>(session_.scene(), &log_),
                                   app::Session::Stage::Input);
    auto report = std::make_unique<app::ReportObserver>(session_.scene());
    report_ = report.get();
    session_.Observe(std::move(report), app::Session::Stage::Watch);
  }

  app::RunFacts Run(double seconds) {
    const auto frames = static_cast<uint64_t>(std::llround(seconds / eng::VirtualClock::kFrameSeconds));
    while (device_->clock().Frames() < frames && session_.Step()) {
    }
    session_.game().SaveAndFlush();
    app::RunFacts facts;
    facts.frames = session_.Frames();
    facts.simulatedSeconds = device_->Seconds();
    facts.quit = session_.game().services().os->quitRequested;
    report_->report().Finish(facts.simulatedSeconds);
    return facts;
  }
  std::string SummaryWithoutWall(const app::RunFacts& facts) const {
    std::string json = app::SummaryJson(session_.game().scene(), facts);
    return json.substr(0, json.find("\"wall\""));
  }
  GMMove& run() { return *session_.game().built().gm->GetComponent<GMMove>(); }
  PlayerMove& ship() { return *session_.game().built().player->GetComponent<PlayerMove>(); }
  const eng::Scene& scene() const { return session_.game().scene(); }
  std::string Log() const { return log_.str(); }
  const app::BalanceReport& report() { return report_->report(); }

 private:
  app::Session Open(uint64_t seed) {
    auto device = std::make_unique<app::HeadlessDevice>(24 * 3600, app::Speed::Max);
    device_ = device.get();
    app::SessionConfig config;
    config.dataDir = dir_.path();
    config.seed = seed;
    return app::Session(std::move(device), data_, config, out_, err_);
  }
  void Store(const std::vector<std::pair<std::string, eng::PrefStore::Value>>& stored) {
    if (stored.empty()) return;
    eng::PrefStore prefs(app::PrefsFile(dir_.path()));
    for (const auto& [key, value] : stored) {
      if (auto* i = std::get_if<int32_t>(&value))
        prefs.SetInt(key, *i);
      else if (auto* f = std::get_if<float>(&value))
        prefs.SetFloat(key, *f);
      else
        prefs.SetString(key, std::get<std::string>(value));
    }
    prefs.FlushNow();
  }

  apptest::TempDir dir_;
  scene::SceneData data_;
  std::ostringstream out_, err_, log_;
  app::HeadlessDevice* device_ = nullptr;
  app::Session session_;
  app::ReportObserver* report_ = nullptr;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The autoplayer passes the title and the comic, buys upgrades within the first minute and travels
// away from Earth, and every line it logs is a line of a play script.
TEST(Autoplayer, BuysAndTravelsInTheFirstMinutes) {
  Session s;
  s.Run(300);
  EXPECT_TRUE(s.run().GameStart());
  EXPECT_GE(s.ship().State().levels.BasicLevel, 5);
  EXPECT_GT(s.run().State().run.BestLightYear, 3);
  EXPECT_GT(s.ship().State().wallet.KillStones, 50);
  ASSERT_TRUE(s.report().Milestones().count("firstBasicUpgrade"));
  EXPECT_LT(s.report().Milestones().at("firstBasicUpgrade"), 60);

  const std::string log = s.Log();
  std::vector<app::ScriptCommand> commands = app::ParseScript(log, "autoplay.log");
  EXPECT_EQ(commands.size(), Count(log, "\n"));
  EXPECT_EQ(Count(log, "press GMMove.MainStart  # pass the title screen"), 1u);
  EXPECT_GT(Count(log, "press PlayerMove.BasicUp  # +"), 4u);
  EXPECT_GT(Count(log, " pointer "), 10u);
}

// It never writes the game's state: played back as a script, its log alone gives the same game, to
// the byte of the summary.
TEST(Autoplayer, ItsLogReplaysToTheSameGame) {
  Session played;
  const std::string summary = played.SummaryWithoutWall(played.Run(240));
  Session replayed(played.Log(), false);
  EXPECT_EQ(replayed.SummaryWithoutWall(replayed.Run(240)), summary);
}

// The same through the session recorder, which hears only a player's input: a recording of an
// autoplayed session replays to its state hash.
TEST(Autoplayer, ARecordingOfItReplaysToTheSameState) {
  apptest::TempDir dir;
  const auto recording = dir.path() / "play.rec", data = dir.path() / "data";
  aptest::Outcome played = aptest::PlayCommand({"--headless", "--autoplay", "--seconds", "120", "--record",
                                                recording.c_str(), "--data-dir", data.c_str()});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  aptest::Outcome replayed = aptest::PlayCommand({"--replay", recording.c_str()});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_NE((replayed.out + replayed.err).find("ended in the recorded game state"), std::string::npos)
      << replayed.err;
}

TEST(Autoplayer, SameSeedSameChoices) {
  Session a, b, other({}, true, {}, 7);
  a.Run(120);
  b.Run(120);
  other.Run(120);
  EXPECT_EQ(a.Log(), b.Log());
  EXPECT_NE(a.Log(), other.Log());
}

// With the fire for it, it stops in the Moon's window, takes the quest, wins it and closes the result.
TEST(Autoplayer, TakesAQuestItCanWin) {
  Session s({}, true,
            {{"NewPlayer", 1},
             {"LightYear", 39.0f},
             {"BestLightYear", 39.0f},
             {"BasicLevel", 70},
             {"AddonLev0", 50},
             {"AddonLev1", 50},
             {"AddonLev2", 50},
             {"AddonLev3", 50}});
  s.Run(900);
  const std::string log = s.Log();
  EXPECT_NE(log.find("press GMMove.DoMarse  # the Moon"), std::string::npos) << log.substr(0, 4000);
  EXPECT_NE(log.find("press GMMove.QuestEnd  # quest won"), std::string::npos);
  ASSERT_FALSE(s.report().Quests().empty());
  EXPECT_TRUE(s.report().Quests().front().won);
  EXPECT_EQ(s.report().Quests().front().planet, "Moon");
}

// With warp range it jumps to a quest planet instead of flying there: it empties the entry, types the
// distance and warps into the window.
TEST(Autoplayer, WarpsToAQuestWithinRange) {
  Session s({}, true,
            {{"NewPlayer", 1},
             {"LightYear", 100.0f},
             {"BestLightYear", 100.0f},
             {"BasicLevel", 60},
             {"SuperLevels4", 20}});
  s.Run(1.1);
  const std::string log = s.Log();
  const size_t open = log.find("press PlayerMove.OpenWarp  # on the way to the quest of Mars (by warp)");
  ASSERT_NE(open, std::string::npos) << log;
  EXPECT_LT(open, log.find(" clear  # empty the distance entry"));
  EXPECT_LT(log.find(" clear  #"), log.find(" type 70.00  # warp distance"));
  EXPECT_NE(log.find("press PlayerMove.WarpAct  # warp to 70.00 light-years"), std::string::npos);
  EXPECT_NEAR(s.run().State().run.LightYear, 70, 0.15) << log;  // inside Mars's window
}

// Beyond 250 light-years the shower warning arms it; the barrier goes up just before the stars touch
// the ship and lasts until they all have, so they pay instead of cost.
TEST(Autoplayer, RaisesTheBarrierAsAStarShowerArrives) {
  const std::vector<std::pair<std::string, eng::PrefStore::Value>> farOut = {
      {"NewPlayer", 1}, {"LightYear", 260.0f}, {"BestLightYear", 260.0f}, {"BasicLevel", 200}};
  Session first({}, true, farOut);
  first.Run(15);
  const std::string log = first.Log();
  const size_t press = log.find("press PlayerMove.BarrierAct  # barrier: ");
  ASSERT_NE(press, std::string::npos) << log;
  const double pressedAt = std::stod(log.substr(log.rfind('\n', press) + 1));

  Session again({}, true, farOut);
  auto starsMet = [&] {
    return again.scene().services().stats.count("stars.met") ? again.scene().services().stats.at("stars.met")
                                                             : 0;
  };
  again.Run(pressedAt + 0.1);
  EXPECT_GT(again.ship().State().run.BarrierLeft, 0);
  EXPECT_EQ(starsMet(), 0);
  again.Run(pressedAt + 0.1 + again.ship().State().run.BarrierLeft);
  EXPECT_GE(starsMet(), 10);  // the whole shower, while the barrier was up
}

}  // namespace
