/*
 * Runs the save command in process through RunSaveCommand, with its output caught in string
 * streams and its files in a temporary directory. Show prints a saved game as JSON, export copies
 * its bytes to a file, and import stores a file's bytes once the decoder has accepted them. Exit
 * status 0 means done, 1 a refused or absent saved game, and 2 wrong usage.
 */
#include "services/SaveTools.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/DurableFile.hpp"
#include "platform/LocalServicesStore.hpp"
#include "services/GoldenSaveStream.hpp"
#include "services/SaveEntryCodec.hpp"
#include "services/ServicesTestSupport.hpp"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// dataDir applies when the arguments carry no --data-dir. Some tests pass a path that does not
// exist here to show that the option wins.
CommandRun Save(const std::vector<std::string>& args, const fs::path& dataDir) {
  std::ostringstream out, err;
  const int status = RunSaveCommand(args, dataDir, out, err);
  return {status, out.str(), err.str()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a command reads the file.
void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string bytes = eng::ReadWholeFile(file).bytes;
  return {bytes.begin(), bytes.end()};
}

class SaveTools : public testing::Test {
 protected:
  // An ofstream creates no directories, so WriteBytes needs this one to exist. The data directory
  // below it is not created here.
  void SetUp() override { fs::create_directories(dir_.path()); }
  fs::path Data() const { return dir_.path() / "data"; }
  fs::path File(const char* name) const { return dir_.path() / name; }
  void StoreSavedGame(std::vector<uint8_t> bytes) const {
    eng::LocalServicesStore(Data()).WriteSavedGame(
        "Orbalune", {std::chrono::milliseconds(1), "Saved game at x", std::move(bytes)});
  }
  services_test::TempDataDir dir_;
};

// Compared character for character, so member order, spacing, number text and the final newline
// all count.
constexpr const char* kGoldenJson = R"({
  "Version": 154,
  "LightYear": 1234.5,
  "EarthCoolCur": 0.25,
  "StarCur": 30,
  "BestLightYear": 69.75,
  "NewPlayer": 1,
  "FBShare": 1,
  "QuestCoolCur": [0, 12.5, -1, 300, 0.5],
  "BurnTime": 60,
  "BigBang_CoolCur": 2.5,
  "Barrier_CoolCur": 0,
  "Money": 123456789.25,
  "PowerStone": 7,
  "Stone": 42,
  "BasicLevel": 3,
  "KillStones": 70000,
  "AddonLev": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 20],
  "SuperLevels": [1, 0, 2, 0, 3],
  "Test": 0
}
)";

TEST_F(SaveTools, ShowPrintsEveryMemberByNameFromAFileOrTheDataDirectory) {
  WriteBytes(File("golden.bin"), golden::Bytes());
  EXPECT_EQ(Save({"show", File("golden.bin").string()}, Data()).out, kGoldenJson);

  StoreSavedGame(EncodeSaveEntry(golden::State()));
  const CommandRun fromData = Save({"show", "--data-dir", Data().string()}, "/nonexistent");
  EXPECT_EQ(fromData.status, 0);
  EXPECT_EQ(fromData.out, kGoldenJson);
  EXPECT_EQ(Save({"show", (Data() / "Orbalune.savedgame").string()}, Data()).out, kGoldenJson);

  SaveEntry absent;
  absent.Money = 0.1;
  EXPECT_NE(SaveEntryToJson(absent).find("\"QuestCoolCur\": null"), std::string::npos);
  // The comma closes the number: 0.1 has to print in its short form, and longer text such as
  // 0.10000000000000001 would not match.
  EXPECT_NE(SaveEntryToJson(absent).find("\"Money\": 0.1,"), std::string::npos);
}

TEST_F(SaveTools, ShowSaysWhyBytesAreRefusedOrMissing) {
  WriteBytes(File("bad.bin"), golden::Bytes({{"types.Money", "09"}}));
  const CommandRun refused = Save({"show", File("bad.bin").string()}, Data());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("member 'Money' is Int64, expected Double"), std::string::npos) << refused.err;

  const CommandRun none = Save({"show"}, Data());
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("there is no saved game"), std::string::npos);
}

TEST_F(SaveTools, ExportWritesTheStoredBytesExactly) {
  const auto stored = EncodeSaveEntry(golden::State());
  StoreSavedGame(stored);
  EXPECT_EQ(Save({"export", File("out.bin").string(), "--data-dir", Data().string()}, "/nonexistent").status,
            0);
  EXPECT_EQ(ReadBytes(File("out.bin")), stored);
  // Nothing was stored under this directory, so there is nothing to export and the command fails
  // with 1, not with the usage status.
  EXPECT_EQ(Save({"export", File("out.bin").string()}, dir_.path() / "empty").status, 1);
}

TEST_F(SaveTools, ImportStoresOnlyBytesTheStrictReaderAccepts) {
  StoreSavedGame(EncodeSaveEntry(SaveEntry{}));
  // Snapshot of the stored file: a refused import must leave these bytes as they are.
  const auto before = ReadBytes(Data() / "Orbalune.savedgame");

  WriteBytes(File("bad.bin"), golden::Bytes({{"addon.length", "FF FF FF 7F"}}));
  const CommandRun refused = Save({"import", File("bad.bin").string()}, Data());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the saved game is unchanged"), std::string::npos);
  EXPECT_EQ(ReadBytes(Data() / "Orbalune.savedgame"), before);

  WriteBytes(File("good.bin"), golden::Bytes());
  EXPECT_EQ(Save({"import", File("good.bin").string()}, Data()).status, 0);
  const auto stored = eng::LocalServicesStore(Data()).ReadSavedGame("Orbalune");
  ASSERT_TRUE(stored.has_value());
  // The golden bytes have no zero padding, so equality shows that import keeps the file's bytes.
  // Encoding the decoded entry afresh would pad them to the buffer capacity.
  EXPECT_EQ(stored->data, golden::Bytes());
  EXPECT_EQ(stored->description.rfind("Imported at ", 0), 0u);
}

// The less obvious rows: import with a bare --data-dir lacks both the file and the option's value,
// and show with a file and --data-dir names two sources at once.
TEST_F(SaveTools, WrongUsageExitsWithTwoAndTheUsage) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"list"},
                                             {"export"},
                                             {"import", "--data-dir"},
                                             {"show", "a", "b"},
                                             {"show", "a", "--data-dir", "d"}}) {
    const CommandRun run = Save(args, Data());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: orbalune save show"), std::string::npos);
  }
}

}  // namespace
