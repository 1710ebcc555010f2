// End to end: a session recorded with --record replays with --replay to the same state, and the same
// seed, data and input give the same summary to the byte whatever the process's surroundings.
#include <gtest/gtest.h>

#include "RunBinary.hpp"

namespace {

using e2e::RunGame;

std::string WithoutWall(const std::string& json) { return json.substr(0, json.find("\"wall\"")); }

std::string StateHashOf(const std::string& json) {
  const std::string key = "\"stateHash\": \"";
  size_t at = json.find(key);
  return at == std::string::npos ? "<none>" : json.substr(at + key.size(), 16);
}

// A late-game player's state in a data directory: every add-on at its maximum, 1,900 light-years.
void StoreLateGame(const std::string& data) {
  auto set = [&](const std::string& key, const char* type, const std::string& value) {
    ASSERT_EQ(RunGame({"prefs", "set", key, type, value, "--data-dir", data}).exitCode, 0) << key;
  };
  for (int i = 0; i < 16; ++i) set("AddonLev" + std::to_string(i), "int", i == 12 ? "500" : i == 15 ? "50" : "5000");
  for (int i = 0; i < 4; ++i) set("SuperLevels" + std::to_string(i), "int", "20000");
  set("SuperLevels4", "int", "384");
  set("BasicLevel", "int", "5000");
  set("LightYear", "float", "1900");
  set("BestLightYear", "float", "1900");
  set("SMoney", "text", "100000");
}

// Everything a player can do: buttons (shown and hidden), the pointer, the back key, the exit dialog,
// typing into the warp field with a backspace, and a script's direct call.
const char* kPlay =
    "0 press GMMove.MainStart\n"
    "0 press GMMove.CartoonStart\n"
    "1 pointer 15 10\n"
    "2 press GMMove.MoveUp\n"
    "3 press PlayerMove.ShopOpen\n"
    "3.5 press PlayerMove.BasicUp100\n"
    "4 press PlayerMove.ShopClose\n"
    "5 pointer -20 -5\n"
    "6 press PlayerMove.BigBangAct\n"
    "7 back\n"
    "8 press GMMove.ExitNo\n"
    "9 press PlayerMove.OpenWarp\n"
    "9.5 type 12x5\n"
    "10 call PlayerMove.CloseWarp\n"
    "11 press GMMove.MoveDown\n";

class Replay : public testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return dir_.path() / name; }
  // Records a scripted 30 s session from a late-game state; its summary JSON.
  std::string Record() {
    StoreLateGame(Path("data").string());
    e2e::WriteFile(Path("play.txt"), kPlay);
    auto r = RunGame({"--headless", "--seconds", "30", "--seed", "7", "--script", Path("play.txt").string(), "--data-dir",
                      Path("data").string(), "--record", Path("play.rec").string(), "--summary", Path("a.json").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return e2e::ReadFile(Path("a.json"));
  }
  apptest::TempDir dir_;
};

TEST_F(Replay, EndsInTheRecordedState) {
  const std::string recorded = Record();
  const std::string stored = RunGame({"prefs", "show", "--data-dir", Path("data").string()}).out;
  auto r = RunGame({"--replay", Path("play.rec").string(), "--summary", Path("b.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("replay: ended in the recorded game state (game-state hash " + StateHashOf(recorded)), std::string::npos)
      << r.out;
  EXPECT_EQ(WithoutWall(e2e::ReadFile(Path("b.json"))), WithoutWall(recorded));
  // The replay ran in a directory of its own: the recorded session's data is as it left it.
  EXPECT_EQ(RunGame({"prefs", "show", "--data-dir", Path("data").string()}).out, stored);
}

// A recording without one of its clicks leads elsewhere, and the replay says so.
TEST_F(Replay, AnAlteredRecordingEndsElsewhere) {
  Record();
  std::string text = e2e::ReadFile(Path("play.rec"));
  const size_t click = text.find("PlayerMove.BasicUp100");
  ASSERT_NE(click, std::string::npos);
  const size_t lineStart = text.rfind('\n', click) + 1;
  text.erase(lineStart, text.find('\n', click) + 1 - lineStart);
  e2e::WriteFile(Path("altered.rec"), text);
  auto r = RunGame({"--replay", Path("altered.rec").string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("ended in another game state than the recording"), std::string::npos) << r.err;
}

TEST_F(Replay, RefusesWhatItCannotReplayFaithfully) {
  Record();
  // Scene data that gives the game another value (a comment or a key's layout changes no value, and
  // the replay takes it).
  std::string scene = e2e::ReadFile(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  scene.replace(scene.find("StarMax = 90"), 12, "StarMax = 91");
  e2e::WriteFile(Path("scene.toml"), scene);
  auto r = RunGame({"--replay", Path("play.rec").string(), "--scene", Path("scene.toml").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("the recording was made with other scene data"), std::string::npos) << r.err;
  // A data directory with something in it.
  r = RunGame({"--replay", Path("play.rec").string(), "--data-dir", Path("data").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("is not empty"), std::string::npos) << r.err;
  // Options the recording fixes.
  r = RunGame({"--replay", Path("play.rec").string(), "--seed", "3"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--replay takes no --seed"), std::string::npos) << r.err;
}

// The same seed, data and input in two processes whose surroundings differ (user name, time zone, heap
// contents and layout): the same summary to the byte, state hash included, at the heaviest load.
TEST(Determinism, SameSeedSameSummaryWhateverTheSurroundings) {
  apptest::TempDir dir;
  auto run = [&](const std::string& name, const std::vector<std::string>& environment) {
    const std::string data = (dir.path() / name).string();
    StoreLateGame(data);
    auto r = RunGame({"--headless", "--seconds", "40", "--seed", "11", "--autostart", "--data-dir", data, "--summary",
                      (dir.path() / (name + ".json")).string()},
                     environment);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return e2e::ReadFile(dir.path() / (name + ".json"));
  };
  const std::string a = run("a", {"USER=alpha", "TZ=UTC", "MALLOC_PERTURB_=0"});
  const std::string b = run("b", {"USER=beta", "TZ=Asia/Seoul", "MALLOC_PERTURB_=165"});
  EXPECT_EQ(WithoutWall(a), WithoutWall(b));
  EXPECT_NE(StateHashOf(a), "<none>");
}

// A session in the window, at real time with frames as long as the machine made them, replays
// headless to the same state.
TEST(Determinism, AWindowSessionReplaysToItsState) {
  apptest::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  StoreLateGame(data);
  const auto recording = dir.path() / "window.rec";
  auto r = RunGame({"--seconds", "2", "--autostart", "--data-dir", data, "--record", recording.string(), "--summary",
                    (dir.path() / "window.json").string()},
                   // A system set to Korean: a first start elsewhere asks the language, which a replay does not.
                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "LC_ALL=ko_KR.UTF-8"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string hash = StateHashOf(e2e::ReadFile(dir.path() / "window.json"));
  auto replay = RunGame({"--replay", recording.string()});
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_NE(replay.out.find("ended in the recorded game state (game-state hash " + hash), std::string::npos) << replay.out;
}

// Sessions recorded once and kept as regression inputs (tests/e2e/recordings): a change that is meant
// to keep the game's rules must replay them to the game state they reached, with every input landing,
// whatever was added to the interface meanwhile. They were made with
//   orbalune --headless --autoplay --seconds 1200 --data-dir EMPTY_DIR --record autoplay-20min.rec
//   orbalune --headless --seconds 30 --seed 3 --script scripted-shop-move-exit-quest.txt
//            --data-dir DIR --record scripted-shop-move-exit-quest.rec
//   orbalune --headless --seconds 240 --seed 11 --script before-two-hashes.txt --data-dir DIR
//            --record before-two-hashes.rec
// the second from a store with SMoney 1000000000000, BasicLevel 3000, AddonLev9 and AddonLev13 1000,
// SuperLevels1 100 and SuperLevels4 14: title and comic, the shop, movement, the exit dialog refused,
// a warp to Mars and its quest won, then the exit dialog taken; the third (the shop's pages and tabs,
// upgrades and supers, the rock hammer, the settings, a cloud save, the exit dialog, a warp to Mars and
// its quest, movement and the skills) from SMoney 50000000000, BasicLevel 3000, AddonLev0 50, AddonLev6
// 30, AddonLev9 and AddonLev13 1000, PowerStone 300, SuperLevels0 3 and SuperLevels4 14. All three are
// of the first format (objects by serial and name, one end hash over the game and the interface), so
// the game state each must reach is written here; a recording of today's format carries its own.
// Their `scene-hash` line is the hash of the scene file's bytes as it was then: src/app/SessionStart.cpp
// lists that text among the earlier ones with the values of today's file. A change of a value the game
// reads makes them refused, as it should; record them again then.
struct Kept {
  const char* file;
  const char* gameState;
  const char* test;
};

class RegressionRecording : public testing::TestWithParam<Kept> {};

TEST_P(RegressionRecording, EndsInItsGameStateWithEveryInputLanding) {
  const std::string recording = std::string(ORBALUNE_REPO_DIR "/tests/e2e/recordings/") + GetParam().file;
  apptest::TempDir dir;
  const auto summary = dir.path() / "s.json";
  auto r = RunGame({"--replay", recording, "--summary", summary.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("every input landed"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(StateHashOf(e2e::ReadFile(summary)), GetParam().gameState);
}

INSTANTIATE_TEST_SUITE_P(Kept, RegressionRecording,
                         testing::Values(Kept{"autoplay-20min.rec", "245c8d42e28e4bd6", "Autoplay20Minutes"},
                                         Kept{"scripted-shop-move-exit-quest.rec", "44dcf04a38904474",
                                              "ScriptedShopMoveExitQuest"},
                                         Kept{"before-two-hashes.rec", "9e07821a757d2cb7", "MadeBeforeTwoHashes"}),
                         [](const testing::TestParamInfo<Kept>& param) { return std::string(param.param.test); });

}  // namespace
