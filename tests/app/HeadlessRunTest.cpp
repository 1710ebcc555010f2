#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "TempDir.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/Session.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace {

// A game in a fresh data directory, run headless with a script, as the command line does; Run goes on
// to a time of the device clock and saves, so that a test can look between two stretches.
class Session {
 public:
  explicit Session(const std::string& script, uint64_t seed = 1)
      : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")), session_(Open(seed)) {
    auto player = std::make_unique<app::ScriptPlayer>(app::ParseScript(script, "play.txt"), "play.txt", log_);
    player_ = player.get();
    session_.Observe(std::move(player), app::Session::Stage::Input);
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
    return facts;
  }
  std::string SummaryWithoutWall(const app::RunFacts& facts) {
    std::string json = app::SummaryJson(session_.scene(), facts);
    return json.substr(0, json.find("\"wall\""));
  }
  eng::Scene& scene() { return session_.scene(); }
  GMMove& run() { return *session_.game().built().gm->GetComponent<GMMove>(); }
  PlayerMove& ship() { return *session_.game().built().player->GetComponent<PlayerMove>(); }
  eng::GameObject& Named(std::string_view name) { return *session_.scene().FindByName(name); }
  std::string Log() const { return log_.str(); }
  std::vector<std::string> Check() { return player_->Check(session_.scene()); }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  app::Session Open(uint64_t seed) {
    auto device = std::make_unique<app::HeadlessDevice>(kLongest, app::Speed::Max);
    device_ = device.get();
    app::SessionConfig config;
    config.dataDir = dir_.path();
    config.seed = seed;
    return app::Session(std::move(device), data_, config, out_, log_);
  }
  static constexpr double kLongest = 24 * 3600;

  apptest::TempDir dir_;
  scene::SceneData data_;
  std::ostringstream out_, log_;
  app::HeadlessDevice* device_ = nullptr;
  app::Session session_;
  app::ScriptPlayer* player_ = nullptr;
};

const char* kStart = "0 press GMMove.MainStart\n0 press GMMove.CartoonStart\n";

// Same seed, data and input: the same summary to the byte, wall-clock figures aside.
TEST(HeadlessRun, SameSeedSameSummary) {
  std::string script = std::string(kStart) + "1 pointer 15 10\n4 press GMMove.MoveUp\n8 pointer -10 -20\n";
  Session a(script), b(script), other(script, 2);
  std::string first = a.SummaryWithoutWall(a.Run(20));
  EXPECT_EQ(first, b.SummaryWithoutWall(b.Run(20)));
  EXPECT_NE(first, other.SummaryWithoutWall(other.Run(20)));
  EXPECT_NE(first.find("\"Txt_Money\": \"- 자금 : "), std::string::npos);
}

// The device clock runs on while the game is paused at time scale 0, so the run still ends.
TEST(HeadlessRun, BackKeyPausesButTheRunEnds) {
  Session s(std::string(kStart) + "1 back\n");
  app::RunFacts facts = s.Run(3);
  EXPECT_EQ(facts.frames, 180u);
  EXPECT_EQ(facts.simulatedSeconds, 3);
  EXPECT_EQ(s.scene().TimeScale(), 0);
  EXPECT_TRUE(s.Named("UI_Exit").activeSelf());
  EXPECT_LE(s.scene().FixedStepCount(), 51u);  // one second of steps before the pause
  EXPECT_EQ(app::ShownPanels(s.scene()), std::vector<std::string>{"UI_Exit"});
}

// A press on a locked or hidden button does nothing, as for a player; a call runs the action anyway.
TEST(HeadlessRun, PressesOnlyWhatAPlayerCouldPress) {
  Session s(std::string(kStart) +
            "1 call GMMove.ButtonOff\n"
            "1.1 press GMMove.MoveUp\n"
            "1.2 press PlayerMove.WarpAct\n"  // the warp window is hidden
            "2 call GMMove.ButtonOn\n"
            "2.1 press GMMove.MoveUp\n");
  s.Run(1.5);
  EXPECT_EQ(s.run().State().run.MoveCode, 0);
  EXPECT_TRUE(s.run().GameStart());
  s.Run(3);
  EXPECT_EQ(s.run().State().run.MoveCode, 1);
}

// The pointer goes to a world point through the camera: straight right of the ship aims at 270.
TEST(HeadlessRun, PointerAimsAtAWorldPoint) {
  Session s(std::string(kStart) + "0.5 pointer 20 0\n");
  s.Run(1);
  EXPECT_FLOAT_EQ(s.ship().LookAngle, 270);
}

// Typing reaches the field that is shown, filtered as keys would be, and its change action runs.
TEST(HeadlessRun, TypingGoesToTheShownField) {
  Session s(std::string(kStart) +
            "0.5 type 7\n1 press PlayerMove.OpenWarp\n1 call PlayerMove.OpenWarp\n"
            "1.5 type 1x2.5.\n");
  s.Run(2);
  EXPECT_NE(s.Log().find("play.txt:3: type: no text field is shown"), std::string::npos) << s.Log();
  EXPECT_EQ(s.Named("Txt_Warp").GetComponent<eng::UiTextField>()->text, "12.5");
  EXPECT_TRUE(s.Named("Txt_Warn").activeSelf());  // beyond the warp's range of 0 light-years
  EXPECT_FALSE(s.run().GameStart());
}

TEST(HeadlessRun, ScriptLinesThatCannotWorkAreFoundBeforeTheRun) {
  Session s("0 press GMMove.Launch\n1 call Rocket.Go\n2 call GMMove.MoveUp\n");
  EXPECT_EQ(s.Check(), (std::vector<std::string>{"play.txt:1: no button is bound to GMMove.Launch",
                                                 "play.txt:2: no object carries a Rocket behaviour"}));
}

// Quitting (the exit dialog's yes while signed out) ends the run early; the state is saved.
TEST(HeadlessRun, QuitEndsTheRunWithTheStateSaved) {
  Session s(std::string(kStart) + "2 press GMMove.MoveUp\n3.5 back\n4 press GMMove.ExitYes\n");
  app::RunFacts facts = s.Run(60);
  EXPECT_TRUE(facts.quit);
  EXPECT_LT(facts.simulatedSeconds, 5);
  eng::PrefStore stored(s.dataDir() / "prefs.store");
  EXPECT_EQ(stored.GetFloat("LightYear", -1), s.run().State().run.LightYear);
  EXPECT_GT(s.run().State().run.LightYear, 0.2f);
}

}  // namespace
