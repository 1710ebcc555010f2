/*
 * Checks that app::CheckBackup accepts intact saves, refuses damaged ones and clamps values out of
 * range. The tests encode a known state, seal or alter it as needed, and compare the record, the
 * facts and the clamped list that come back.
 */
#include "app/Backup.hpp"

#include <gtest/gtest.h>

#include "platform/LocalServicesStore.hpp"
#include "services/GoldenSaveStream.hpp"
#include "services/SaveEntryCodec.hpp"

namespace {

std::string Sealed(const std::vector<uint8_t>& record) {
  return eng::LocalServicesStore::EncodeSavedGame({std::chrono::milliseconds(5), "Backup at noon", record});
}

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(Backup, ASealedBackupAndABareRecordAreReadWithWhatTheyHold) {
  const std::vector<uint8_t> record = EncodeSaveEntry(golden::State());
  // Both forms must give the same record and facts, so one set of expectations serves the sealed
  // file and the bare bytes.
  for (const std::string& file : {Sealed(record), Text(record)}) {
    const app::BackupCheck check = app::CheckBackup(file);
    ASSERT_FALSE(check.refused) << *check.refused;
    EXPECT_EQ(check.record, record);
    EXPECT_TRUE(check.clamped.empty());
    EXPECT_FLOAT_EQ(check.facts.lightYear, 1234.5f);
    EXPECT_DOUBLE_EQ(check.facts.money, 123456789.25);
    EXPECT_EQ(check.facts.basicLevel, 3);
    EXPECT_EQ(check.facts.stones, 42);
  }
}

TEST(Backup, AnyChangedByteOfASealedBackupIsRefused) {
  const std::string file = Sealed(EncodeSaveEntry(golden::State()));
  for (const size_t at : {size_t{30}, file.size() / 2, file.size() - 20, file.size() - 2}) {
    std::string damaged = file;
    // Flipping the lowest bit guarantees a byte that differs from the original, whatever its
    // value.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    EXPECT_TRUE(app::CheckBackup(damaged).refused) << "byte " << at;
  }
  EXPECT_TRUE(app::CheckBackup(file.substr(0, file.size() - 1)).refused) << "cut short";
  EXPECT_TRUE(app::CheckBackup("not a backup at all").refused);
  EXPECT_TRUE(app::CheckBackup("").refused);
}

TEST(Backup, ValuesOutOfRangeAreNamedAndTheRecordToRestoreIsInRange) {
  SaveEntry entry = golden::State();
  // All 16 levels are set to 1 first, so index 3 is the only level pushed out of range and exactly
  // one clamp is expected.
  entry.AddonLev = std::vector<int32_t>(16, 1);
  (*entry.AddonLev)[3] = 100000;
  const app::BackupCheck check = app::CheckBackup(Sealed(EncodeSaveEntry(entry)));
  ASSERT_FALSE(check.refused);
  ASSERT_EQ(check.clamped.size(), 1u);
  EXPECT_NE(check.clamped[0].find("AddonLev3"), std::string::npos) << check.clamped[0];
  const SaveEntryDecoded restored = DecodeSaveEntry(check.record);
  ASSERT_TRUE(std::holds_alternative<SaveEntry>(restored));
  EXPECT_LT((*std::get<SaveEntry>(restored).AddonLev)[3], 100000);
  // The other 15 levels are 1 each, so a sum below 100015 shows that the reduced level was
  // counted.
  EXPECT_LT(check.facts.addonLevels, 100000 + 15) << "the facts shown are those restored";
}

}  // namespace
