#include "app/Session.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/Recording.hpp"
#include "app/StateHash.hpp"
#include "platform/PrefStore.hpp"

namespace {

// Notes every call the session makes to it, and can put the pointer somewhere before a frame.
class Probe final : public app::FrameObserver {
 public:
  Probe(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
  void BeforeFrame(eng::Scene& scene, const app::Frame& frame) override {
    calls_.push_back(name_ + ".before " + std::to_string(frame.index) + " " + Seconds(frame));
    if (pointerAt && frame.index == *pointerAt) scene.services().input.pointerScreen = {pointerX, 222};
  }
  void AfterFrame(eng::Scene&, const app::Frame& frame) override {
    calls_.push_back(name_ + ".after " + std::to_string(frame.index) + " " + Seconds(frame));
  }
  int Finish(const app::RunFacts& facts, std::ostream&, std::ostream&) override {
    calls_.push_back(name_ + ".finish " + std::to_string(facts.frames) + " " + facts.stateHash);
    return exitCode;
  }
  std::optional<uint64_t> pointerAt;  // the frame before which it moves the pointer
  float pointerX = 111;
  int exitCode = 0;

 private:
  static std::string Seconds(const app::Frame& frame) {
    std::ostringstream text;
    text << frame.seconds * 60 << "/60 at " << frame.deviceSeconds * 60 << "/60";
    return text.str();
  }
  std::string name_;
  std::vector<std::string>& calls_;
};

class SessionTest : public testing::Test {
 protected:
  SessionTest() : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")) {}

  std::unique_ptr<app::Session> Open(double seconds, app::SessionConfig config = {}) {
    config.dataDir = dir_.path() / "data";
    config.sceneFile = ORBALUNE_SOURCE_DATA_DIR "/scene.toml";
    std::filesystem::create_directories(config.dataDir);
    return std::make_unique<app::Session>(std::make_unique<app::HeadlessDevice>(seconds, app::Speed::Max),
                                          data_, config, out_, err_);
  }
  Probe& Add(app::Session& session, const std::string& name, app::Session::Stage stage) {
    auto probe = std::make_unique<Probe>(name, calls_);
    Probe& kept = *probe;
    session.Observe(std::move(probe), stage);
    return kept;
  }

  apptest::TempDir dir_;
  scene::SceneData data_;
  std::ostringstream out_, err_;
  std::vector<std::string> calls_;
};

// Step runs the input stage, then the watchers, around one frame of the device; the device clock
// is where the frame starts before it and where it ends after it. The device's time ends the steps.
TEST_F(SessionTest, StepRunsOneDeviceFrameWithTheObserversAroundIt) {
  auto session = Open(2.0 / 60);
  Add(*session, "watch", app::Session::Stage::Watch);  // observed first, runs after the input
  Add(*session, "input", app::Session::Stage::Input);
  EXPECT_TRUE(session->Step());
  EXPECT_TRUE(session->Step());
  EXPECT_FALSE(session->Step());  // two frames were asked for
  EXPECT_EQ(calls_, (std::vector<std::string>{"input.before 0 1/60 at 0/60", "watch.before 0 1/60 at 0/60",
                                              "input.after 0 1/60 at 1/60", "watch.after 0 1/60 at 1/60",
                                              "input.before 1 1/60 at 1/60", "watch.before 1 1/60 at 1/60",
                                              "input.after 1 1/60 at 2/60", "watch.after 1 1/60 at 2/60"}));
  EXPECT_EQ(session->scene().FrameCount(), 2u);
}

// Finish saves, hashes, writes the summary and lets every observer finish once; the worst exit code
// wins, and a finished session runs no more frames.
TEST_F(SessionTest, FinishEndsTheSessionOnceWithTheWorstExitCode) {
  app::SessionConfig config;
  config.summary = dir_.path() / "summary.json";
  auto session = Open(1, config);
  Add(*session, "fine", app::Session::Stage::Input);
  Add(*session, "failing", app::Session::Stage::Watch).exitCode = 1;
  while (session->Step()) {
  }
  calls_.clear();
  EXPECT_EQ(session->Finish(), 1);
  const app::RunFacts& facts = session->facts();
  EXPECT_EQ(facts.frames, 60u);
  EXPECT_EQ(facts.simulatedSeconds, 1);
  EXPECT_EQ(facts.stateHash, app::GameStateHash(session->scene(), dir_.path() / "data"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"fine.finish 60 " + facts.stateHash,
                                              "failing.finish 60 " + facts.stateHash}));
  std::ifstream summary(dir_.path() / "summary.json");
  std::stringstream json;
  json << summary.rdbuf();
  EXPECT_NE(json.str().find("\"stateHash\": \"" + facts.stateHash + "\""), std::string::npos);
  EXPECT_NE(out_.str().find("1.0 s simulated"), std::string::npos) << out_.str();
  // The run's state reached the disk.
  EXPECT_TRUE(eng::PrefStore(dir_.path() / "data" / "prefs.store").HasKey("LightYear"));

  EXPECT_FALSE(session->Step());
  EXPECT_EQ(session->Finish(), 1);
  EXPECT_EQ(calls_.size(), 2u);
}

// The recorder writes down the input the frame sees: what the input stage gave it, in that frame;
// what a watcher changes shows in the next.
TEST_F(SessionTest, TheRecordingHasTheInputStageInTheFrameItActs) {
  app::SessionConfig config;
  config.record = dir_.path() / "play.rec";
  auto session = Open(5.0 / 60, config);
  Add(*session, "input", app::Session::Stage::Input).pointerAt = 2;
  Probe& watcher = Add(*session, "watch", app::Session::Stage::Watch);
  watcher.pointerAt = 3;
  watcher.pointerX = 333;
  while (session->Step()) {
  }
  ASSERT_EQ(session->Finish(), 0) << err_.str();
  const app::Recording recording = app::ReadRecording(dir_.path() / "play.rec");
  std::vector<std::pair<uint64_t, float>> pointers;
  for (const app::RecordedInput& input : recording.inputs)
    if (input.kind == app::RecordedInput::Kind::Pointer) pointers.emplace_back(input.frame, input.x);
  EXPECT_EQ(pointers, (std::vector<std::pair<uint64_t, float>>{{0, 270}, {2, 111}, {4, 333}}));
  EXPECT_EQ(recording.endFrames, 5u);
  EXPECT_EQ(recording.endGameState, session->facts().stateHash);
  EXPECT_EQ(recording.endInterface, session->facts().interfaceHash);
}

}  // namespace
