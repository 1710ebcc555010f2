// Every committed seed and every input a fuzz run found (tests/fuzz/findings/<corpus>/, one file per
// fixed bug) replays through its target's check, so that a fixed bug stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "checks/PrefStoreCheck.hpp"
#include "checks/SaveRecordCheck.hpp"
#include "checks/SceneDataCheck.hpp"
#include "checks/WarpEntryCheck.hpp"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* corpus;  // the folder name under fuzz/corpus/ and tests/fuzz/findings/
  fuzz::Finding (*check)(fuzz::Bytes);
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.corpus; }

fuzz::Finding PrefStoreSometimesThroughFile(fuzz::Bytes input) { return fuzz::CheckPrefStore(input); }

const Target kTargets[] = {
    {"save_record", fuzz::CheckSaveRecord},
    {"pref_store", PrefStoreSometimesThroughFile},
    {"warp_entry", fuzz::CheckWarpEntry},
    {"scene_data", fuzz::CheckSceneData},
};

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, SeedsAndFindingsPassTheCheck) {
  const std::vector<fs::path> seeds = FilesIn(fs::path(ORBALUNE_FUZZ_SEEDS_DIR) / GetParam().corpus);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().corpus;
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& finding : FilesIn(fs::path(ORBALUNE_FUZZ_FINDINGS_DIR) / GetParam().corpus))
    inputs.push_back(finding);
  for (const fs::path& input : inputs) {
    const std::vector<uint8_t> bytes = ReadBytes(input);
    EXPECT_EQ(GetParam().check(bytes), "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& target) { return std::string(target.param.corpus); });

// The real store file path that the fuzz run takes for one input in sixteen, for every seed: kept
// files and refused ones.
TEST(PrefStoreFuzzCheck, EverySeedLoadsThroughARealStoreFile) {
  for (const fs::path& seed : FilesIn(fs::path(ORBALUNE_FUZZ_SEEDS_DIR) / "pref_store")) {
    const std::vector<uint8_t> bytes = ReadBytes(seed);
    EXPECT_EQ(fuzz::CheckPrefStore(bytes, fuzz::ThroughFile::kAlways), "") << seed;
  }
}

}  // namespace
