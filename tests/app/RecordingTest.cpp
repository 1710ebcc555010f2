/*
 * Pins the text format of a recording by writing one and reading it back, and by parsing
 * hand-written ones. The writer takes the starting state first, then the inputs, then an end line
 * with the frame count and two hashes; the parser takes text directly, with a name to use in its
 * errors. Frame numbers may repeat but not fall. The last test decides whether a recording's scene
 * hash fits the scene data in use.
 */
#include "app/Recording.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "scene/SceneData.hpp"

#include "TempDir.hpp"

namespace {

using Kind = app::RecordedInput::Kind;

// Leaves the other fields at their defaults, which the round trip compares too.
app::RecordedInput Input(uint64_t frame, Kind kind) {
  app::RecordedInput input;
  input.frame = frame;
  input.kind = kind;
  return input;
}

// Every kind of input, awkward texts and binary starting files come back exactly as written.
TEST(Recording, WritesAndReadsBackEveryInput) {
  apptest::TempDir dir;
  app::Recording start;
  start.seed = 18446744073709551615ull;
  start.services = "slow,fail-commit=timeout";
  start.sceneHash = 0x0123456789abcdefull;
  // The length is given because the bytes hold a zero: 18 of text plus the last two make 20.
  // Without it the string would end at the zero.
  start.startFiles = {{"prefs.store", std::string("line one\nline two\n\0\xff", 20)}, {"empty", ""}};
  std::vector<app::RecordedInput> inputs;
  auto add = [&](app::RecordedInput input) { inputs.push_back(std::move(input)); };
  auto seconds = Input(0, Kind::FrameSeconds);
  // A sixtieth has no finite decimal form and is compared exactly below, so enough digits must be
  // written to give back the same double. The pointer's floats ask the same.
  seconds.seconds = 1.0 / 60.0;
  add(seconds);
  auto camera = Input(0, Kind::Camera);
  camera.x = 540, camera.y = 960, camera.z = 40;
  add(camera);
  auto pointer = Input(3, Kind::Pointer);
  pointer.x = 0.1f, pointer.y = -1e-7f;
  add(pointer);
  auto key = Input(3, Kind::Key);
  key.key = eng::Key::Skill2;
  add(key);
  auto typed = Input(4, Kind::Typed);
  // An input takes one line, so the newline must be escaped, as must the quotes and the backslash
  // that would otherwise end or alter the quoted text.
  typed.text = "워프 \"12\"\\\n\t";
  add(typed);
  auto click = Input(4, Kind::Click);
  click.path = "Canvas/Main Image#2", click.action = "GMMove.MainStart";
  add(click);
  auto type = Input(5, Kind::Type);
  // The object's name holds a slash, escaped with a backslash in the path; that backslash must
  // survive the quoting as well.
  type.path = "Canvas/UI_Warp/Input\\/Field", type.text = "-1.5";
  add(type);
  auto erase = Input(5, Kind::Erase);
  erase.path = "Canvas/UI_Warp/Input\\/Field";
  add(erase);
  auto call = Input(9, Kind::Call);
  call.path = "Stones", call.action = "StoneMove.EndHammer";
  add(call);
  auto now = Input(9, Kind::Now);
  now.ticks = -5;
  add(now);
  {
    // The inner scope destroys the writer before the file is read back.
    app::RecordingWriter writer(dir.path() / "r.rec", start);
    for (const auto& input : inputs) writer.Write(input);
    writer.End(10, "00000000deadbeef", "0123456789abcdef");
  }
  app::Recording back = app::ReadRecording(dir.path() / "r.rec");
  EXPECT_EQ(back.seed, start.seed);
  EXPECT_EQ(back.services, start.services);
  EXPECT_EQ(back.sceneHash, start.sceneHash);
  ASSERT_EQ(back.startFiles.size(), 2u);
  EXPECT_EQ(back.startFiles[0].bytes, start.startFiles[0].bytes);
  EXPECT_EQ(back.startFiles[1].name, "empty");
  ASSERT_EQ(back.inputs.size(), inputs.size());
  // Fields a kind does not use are compared as well, so a value leaking from one input into the
  // next would show.
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    const auto &a = inputs[i], &b = back.inputs[i];
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.seconds, a.seconds);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.z, a.z);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.path, a.path);
    EXPECT_EQ(b.action, a.action);
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.ticks, a.ticks);
  }
  EXPECT_EQ(back.endFrames, 10u);
  EXPECT_EQ(back.endGameState, "00000000deadbeef");
  EXPECT_EQ(back.endInterface, "0123456789abcdef");
}

// The first format named objects by serial and name and ended with one hash: it still reads.
TEST(Recording, ReadsTheFirstFormat) {
  // Here a click gives the serial, the action and then the quoted name. The single hash of the end
  // line goes to endCombined and leaves endGameState empty.
  app::Recording r = app::ParseRecording(
      "orbalune-recording 1\nseed 3\nservices \"normal\"\nscene-hash ff\ninput\n"
      "1 click 460 GMMove.MainStart \"MainImage\"\n2 type 77 \"70\"\n3 erase 77\nend 4 574a5aef76297f40\n",
      "r.rec");
  EXPECT_EQ(r.format, 1);
  ASSERT_EQ(r.inputs.size(), 3u);
  EXPECT_EQ(r.inputs[0].serial, 460u);
  EXPECT_EQ(r.inputs[0].action, "GMMove.MainStart");
  EXPECT_EQ(r.inputs[0].name, "MainImage");
  EXPECT_EQ(r.inputs[1].serial, 77u);
  EXPECT_EQ(r.inputs[1].text, "70");
  EXPECT_EQ(r.inputs[2].serial, 77u);
  EXPECT_EQ(r.endCombined, "574a5aef76297f40");
  EXPECT_FALSE(r.endGameState);
}

// A session that stopped without closing its file still replays what it recorded.
TEST(Recording, ReadsARecordingWithoutItsEnd) {
  // Without an end line endFrames stays empty. The scene hash is read as hex, so ff is 255.
  app::Recording r = app::ParseRecording(
      "orbalune-recording 1\nseed 3\nservices \"normal\"\nscene-hash ff\ninput\n0 pointer 1 2\n7 key Back\n", "r.rec");
  EXPECT_EQ(r.seed, 3u);
  EXPECT_EQ(r.sceneHash, 0xffu);
  ASSERT_EQ(r.inputs.size(), 2u);
  EXPECT_EQ(r.inputs[1].frame, 7u);
  EXPECT_FALSE(r.endFrames);
}

// The message is the whole expected text: the file, the line counted from 1 at the header, then
// the fault. A fault of the recording as a whole, such as a missing input section, has no line.
struct BadRecording {
  const char* text;
  const char* message;
};

class RecordingErrors : public testing::TestWithParam<BadRecording> {};

TEST_P(RecordingErrors, NameTheFileAndLine) {
  try {
    app::ParseRecording(GetParam().text, "r.rec");
    FAIL() << "accepted " << GetParam().text;
  } catch (const app::RecordingError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recording, RecordingErrors,
    testing::Values(
        BadRecording{"0 press X\n", "r.rec:1: not an orbalune recording (it must begin with 'orbalune-recording 2')"},
        BadRecording{"orbalune-recording 1\nseed 1\n", "r.rec: the recording has no input section"},
        BadRecording{"orbalune-recording 1\ninput\n5 key Back\n4 key Back\n", "r.rec:4: the frame numbers go backwards"},
        BadRecording{"orbalune-recording 1\ninput\n5 jump 3\n", "r.rec:3: unknown input 'jump'"},
        BadRecording{"orbalune-recording 1\ninput\n5 key Enter\n", "r.rec:3: unknown key 'Enter'"},
        BadRecording{"orbalune-recording 1\ninput\n5 pointer 1\n", "r.rec:3: the pointer's y is missing"},
        BadRecording{"orbalune-recording 1\ninput\n5 pointer 1 nan\n", "r.rec:3: the pointer's y is not finite"},
        BadRecording{"orbalune-recording 1\ninput\n5 typed \"abc\n", "r.rec:3: the typed text: the closing quote is missing"},
        BadRecording{"orbalune-recording 1\nfile \"p\" 99\nabc\n", "r.rec:2: the file p is cut short"},
        BadRecording{"orbalune-recording 1\ninput\nend 5 ab\n1 key Back\n", "r.rec:4: nothing may follow the end line"},
        BadRecording{"orbalune-recording 1\ninput\n1 erase 5 6\n", "r.rec:3: unexpected '6' at the end of the line"},
        BadRecording{"orbalune-recording 2\ninput\n1 click 5 GMMove.MainStart\n",
                     "r.rec:3: the object's path must be text in double quotes"},
        BadRecording{"orbalune-recording 2\ninput\nend 5 ab\n", "r.rec:3: the interface hash is missing"}));

// Which scene data a recording's hash accepts: the values hash; the bytes of the file it was made with
// (recordings from before the values hash); an earlier shipped text only with the values that replaced
// it; nothing else.
TEST(Recording, SceneHashNamesTheValuesOrTheEarlierFile) {
  apptest::TempDir dir;
  const auto file = dir.path() / "scene.toml";
  { std::ofstream(file) << "# any text\n"; }
  const uint64_t bytes = app::HashOfFile(file);
  EXPECT_TRUE(app::MadeWithScene(0x1234, 0x1234, file));
  EXPECT_TRUE(app::MadeWithScene(bytes, 0x1234, file));
  EXPECT_FALSE(app::MadeWithScene(bytes + 1, 0x1234, file));
  // A missing file gives a refusal, not an exception.
  EXPECT_FALSE(app::MadeWithScene(bytes, 0x1234, dir.path() / "missing.toml"));
  const uint64_t shipped = scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml").valuesHash;
  // The bytes of this file do not match the hash, so acceptance rests on its pairing with the
  // shipped values; with the values hash one off it is refused.
  EXPECT_TRUE(app::MadeWithScene(0x539410cefbd5bc25ull, shipped, file));  // data/scene.toml as it was
  EXPECT_FALSE(app::MadeWithScene(0x539410cefbd5bc25ull, shipped + 1, file));
}

}  // namespace
