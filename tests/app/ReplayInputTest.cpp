// A recording finds the objects it acts on by their place in the scene, so that objects added to a
// later build do not lead its clicks astray; its verdict is the game state's, not the interface's.
#include "app/ReplayInput.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "../platform/EngineFixture.hpp"
#include "app/ObjectPath.hpp"
#include "app/Summary.hpp"
#include "platform/Ui.hpp"

namespace {

using enginetest::Probe;
using Kind = app::RecordedInput::Kind;

// The menu of a build: two rows of the same name, each with an upgrade button (for the probe T0 or
// T1); a later build adds a panel before them, which moves every serial after it.
struct Build {
  explicit Build(bool laterBuild) {
    canvas.AddComponent<eng::UiCanvas>();
    if (laterBuild) scene.CreateObject("New_Panel", "", &canvas);
    eng::GameObject& shop = scene.CreateObject("UI_Shop", "", &canvas);
    for (int i = 0; i < 2; ++i) {
      eng::GameObject& row = scene.CreateObject("Row", "", &shop);
      eng::GameObject& target = scene.CreateObject("T" + std::to_string(i));
      target.AddComponent<Probe>(&log);
      buttons.push_back(&Button(row, target));
    }
    odd = &scene.CreateObject("a/b#c\\", "", &shop);
    scene.Awake();
    log.clear();
  }
  eng::GameObject& Button(eng::GameObject& parent, eng::GameObject& target) {
    eng::GameObject& object = scene.CreateObject("But_Up", "", &parent);
    object.AddComponent<eng::UiRect>();
    auto& button = object.AddComponent<eng::UiButton>();
    button.action = "Probe.Ping";
    button.target = &target;
    return object;
  }

  eng::Services services;
  eng::Scene scene{services};
  std::vector<std::string> log;
  eng::GameObject& canvas = scene.CreateObject("Canvas");
  std::vector<eng::GameObject*> buttons;
  eng::GameObject* odd = nullptr;
};

TEST(ObjectPath, NamesEachObjectOnceAndFindsItInALaterBuild) {
  Build earlier(false), later(true);
  EXPECT_EQ(app::ObjectPath(*earlier.buttons[1]), "Canvas/UI_Shop/Row#2/But_Up");
  EXPECT_EQ(app::ObjectPath(*earlier.odd), "Canvas/UI_Shop/a\\/b\\#c\\\\");
  for (eng::GameObject* object : earlier.scene.ObjectsInCreationOrder())
    EXPECT_EQ(app::ObjectAtPath(earlier.scene, app::ObjectPath(*object)), object) << app::ObjectPath(*object);
  for (size_t i = 0; i < 2; ++i) {
    const std::string path = app::ObjectPath(*earlier.buttons[i]);
    eng::GameObject* found = app::ObjectAtPath(later.scene, path);
    EXPECT_EQ(found, later.buttons[i]) << path;
    EXPECT_NE(found->serial(), earlier.buttons[i]->serial());  // the serial alone would have missed
  }
  for (const char* missing : {"", "Canvas/", "/Canvas", "Canvas/UI_Shop/Row#3", "Canvas/UI_Shop/Row#1",
                              "Canvas/UI_Shop/Row#x", "Canvas/Nothing"})
    EXPECT_EQ(app::ObjectAtPath(earlier.scene, missing), nullptr) << missing;
}

class ReplayOfBuild : public testing::Test {
 protected:
  // Replays the recording's inputs into the later build; returns the replay's log.
  std::string Replay() {
    eng::VirtualClock clock;
    app::ReplayOs os(clock, recording.inputs);
    std::ostringstream log;
    app::ReplayInput replay(recording, os, log);
    replay.BeforeFrame(later.scene, app::Frame{100, 1.0 / 60, 0});
    const std::string said = log.str();
    for (size_t at = said.find("replay: frame"); at != std::string::npos; at = said.find("replay: frame", at + 1)) ++misses;
    return said;
  }
  app::RecordedInput Click(uint64_t serial, std::string name, std::string action) {
    app::RecordedInput input;
    input.kind = Kind::Click;
    input.serial = serial;
    input.name = std::move(name);
    input.action = std::move(action);
    return input;
  }
  Build earlier{false}, later{true};
  app::Recording recording;
  uint64_t misses = 0;
};

// The first format named objects by serial and name: the name and the action find the object; of two
// alike, the serial tells them apart where it did not move, else the first shown is taken. What is no
// longer there is a miss, said in the log.
TEST_F(ReplayOfBuild, TheFirstFormatFindsItsObjectsByNameAndAction) {
  recording.format = 1;
  recording.inputs = {Click(later.buttons[1]->serial(), "But_Up", "Probe.Ping"),
                      Click(earlier.buttons[1]->serial(), "But_Up", "Probe.Ping"),
                      Click(earlier.buttons[0]->serial(), "But_Gone", "Probe.Ping"),
                      Click(earlier.buttons[0]->serial(), "But_Up", "Probe.Other")};
  const std::string log = Replay();
  EXPECT_EQ(later.log, (std::vector<std::string>{"T1.Ping", "T0.Ping"}));
  EXPECT_EQ(misses, 2u) << log;
  EXPECT_NE(log.find("no object 'But_Gone' in the scene"), std::string::npos) << log;
}

TEST_F(ReplayOfBuild, TodaysFormatFindsItsObjectsByPath) {
  app::RecordedInput click;
  click.kind = Kind::Click;
  click.path = app::ObjectPath(*earlier.buttons[1]);
  click.action = "Probe.Ping";
  app::RecordedInput gone = click;
  gone.path = "Canvas/Old_Panel/But_Up";
  recording.inputs = {click, gone};
  const std::string log = Replay();
  EXPECT_EQ(later.log, (std::vector<std::string>{"T1.Ping"}));
  EXPECT_EQ(misses, 1u);
  EXPECT_NE(log.find("no object Canvas/Old_Panel/But_Up in the scene"), std::string::npos) << log;
}

struct Verdict {
  const char* name;
  int format;
  const char* endedGame;
  const char* endedInterface;
  int code;
  const char* says;
};

class ReplayVerdict : public testing::TestWithParam<Verdict> {};

// Only the game state decides; a changed interface is reported beside it.
TEST_P(ReplayVerdict, IsTheGameStates) {
  const Verdict& v = GetParam();
  app::Recording recording;
  recording.format = v.format;
  recording.endFrames = 60;
  if (v.format == 1) {
    recording.endCombined = "00000000000000aa";
  } else {
    recording.endGameState = "1111111111111111";
    recording.endInterface = "2222222222222222";
  }
  eng::VirtualClock clock;
  app::ReplayOs os(clock, recording.inputs);
  std::ostringstream log, out, err;
  app::ReplayInput replay(recording, os, log);
  app::RunFacts facts;
  facts.frames = 60;
  facts.stateHash = v.endedGame;
  facts.interfaceHash = v.endedInterface;
  EXPECT_EQ(replay.Finish(facts, out, err), v.code);
  EXPECT_NE((out.str() + err.str()).find(v.says), std::string::npos) << out.str() << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayVerdict,
    testing::Values(
        Verdict{"Same", 2, "1111111111111111", "2222222222222222", 0,
                "ended in the recorded game state (game-state hash 1111111111111111, 60 frames)\n"},
        Verdict{"InterfaceChanged", 2, "1111111111111111", "3333333333333333", 0,
                "the interface changed (interface hash 3333333333333333, recorded 2222222222222222)"},
        Verdict{"GameStateChanged", 2, "4444444444444444", "2222222222222222", 1,
                "ended in another game state than the recording (game-state hash 4444444444444444, recorded "
                "1111111111111111"},
        Verdict{"FirstFormat", 1, "1111111111111111", "2222222222222222", 0, "every input landed"}),
    [](const testing::TestParamInfo<Verdict>& param) { return std::string(param.param.name); });

}  // namespace
