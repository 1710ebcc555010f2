// Values a forged or damaged file may carry, through every way saved state comes in: the preference
// store the game loads, a cloud record (the reader and a cloud load), and `save import`. Each is
// refused or clamped as core/SavedValues.hpp and the README say, with one line naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/StoredValues.hpp"
#include "core/NumberText.hpp"
#include "platform/DurableFile.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/PrefStore.hpp"
#include "services/CloudFixture.hpp"
#include "services/GoldenSaveStream.hpp"
#include "services/SaveEntryCodec.hpp"
#include "services/SaveTools.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One bad value and what must become of it. The same cases run through the record reader, the
// cloud load, the import and the preference store, so a new case has to hold for all four.
struct Hostile {
  std::string key;  // the record's member, with the index for an array ("AddonLev12")
  double value;
  std::optional<double> clampedTo;  // none: refused
  std::string said;                 // what the line says about it
};

// In these cases a number that is not finite is refused, and one above its cap is cut to it: Money
// 6e11 becomes 5e11. Below the floor it depends on the member: Money -1 is refused, while
// AddonLev3 = -2 becomes 0 and EarthCoolCur stops at -1. The text for -1e30 has long digits
// because the member is a float and its nearest value is printed.
const std::vector<Hostile>& Cases() {
  static const std::vector<Hostile> cases = {
      {"LightYear", kNaN, {}, "LightYear = nan is not a finite number"},
      {"LightYear", kInf, {}, "LightYear = inf is not a finite number"},
      {"BestLightYear", -kInf, {}, "BestLightYear = -inf is not a finite number"},
      {"LightYear", -5, {}, "LightYear = -5 is below its floor 0"},
      {"LightYear", 3e9, 2097152, "LightYear = 3000000000 is above its cap 2097152"},
      {"Money", -1, {}, "Money = -1 is below its floor 0"},
      {"Money", 6e11, 5e11, "Money = 600000000000 is above its cap 500000000000"},
      {"PowerStone", -1, {}, "PowerStone = -1 is below its floor 0"},
      {"PowerStone", 2147483647, 2e9, "PowerStone = 2147483647 is above its cap 2000000000"},
      {"Stone", -7, {}, "Stone = -7 is below its floor 0"},
      {"BasicLevel", -1, {}, "BasicLevel = -1 is below its floor 0"},
      {"KillStones", -2147483648.0, {}, "KillStones = -2147483648 is below its floor 0"},
      {"AddonLev12", 501, 500, "AddonLev12 = 501 is above its cap 500"},
      {"AddonLev3", -2, 0, "AddonLev3 = -2 is below its floor 0"},
      {"SuperLevels4", -1, {}, "SuperLevels4 = -1 is below its floor 0"},
      {"BurnTime", 1e9, 120, "BurnTime = 1000000000 is above its cap 120"},
      {"EarthCoolCur", -1e30, -1, "EarthCoolCur = -1.0000000150474662e+30 is below its floor -1"},
      {"QuestCoolCur2", kNaN, {}, "QuestCoolCur2 = nan is not a finite number"},
      {"NewPlayer", 7, 1, "NewPlayer = 7 is above its cap 1"},
  };
  return cases;
}

// Sets the record's member (or array element) named by key.
void SetMember(SaveEntry& entry, const std::string& key, double value) {
  VisitSaveEntryMembers(entry, [&](std::string_view name, auto& field) {
    // Tells the optional arrays from the plain numbers at compile time, since a number has no ->
    // operator.
    if constexpr (requires { field->size(); }) {
      // The key must start with the member's name and go on after it. For "AddonLev12" the name
      // AddonLev matches and the rest gives index 12. The index is not checked against the array,
      // so the record must already hold that element; the golden state does.
      if (key.rfind(name, 0) != 0 || key.size() == name.size()) return;
      size_t index = 0;
      std::from_chars(key.data() + name.size(), key.data() + key.size(), index);
      (*field)[index] = static_cast<std::remove_reference_t<decltype((*field)[0])>>(value);
    } else {
      // The cast needs a value that fits the member's type. The integer cases stay within int32_t,
      // down to -2147483648, and NaN and the infinities are used only for float members.
      if (key == name) field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    }
  });
}

double MemberOf(const SaveEntry& entry, const std::string& key) {
  // Stays NaN when no member matches. NaN equals nothing, so a mistyped key fails the caller's
  // comparison instead of passing by chance.
  double out = kNaN;
  VisitSaveEntryMembers(entry, [&](std::string_view name, const auto& field) {
    if constexpr (requires { field->size(); }) {
      if (key.rfind(name, 0) == 0 && key.size() > name.size()) out = (*field)[std::stoul(key.substr(name.size()))];
    } else {
      if (key == name) out = static_cast<double>(field);
    }
  });
  return out;
}

// Changes one member of the golden state and encodes it. The tests rely on the encoder writing the
// value as it is, so that the range check happens on reading.
std::vector<uint8_t> RecordWith(const Hostile& c) {
  SaveEntry entry = golden::State();
  SetMember(entry, c.key, c.value);
  return EncodeSaveEntry(entry);
}

// The record's reader refuses a number that is not finite as it reads it, naming the member; the
// other refusals and clamps are the range check's own words.
void ExpectNamed(const std::string& text, const Hostile& c) {
  if (std::isfinite(c.value)) {
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    return;
  }
  // Drops the array index, because the reader names only the member: "QuestCoolCur2" becomes
  // "QuestCoolCur". A key without digits stays whole, since find_first_of then returns npos.
  const std::string member = c.key.substr(0, c.key.find_first_of("0123456789"));
  EXPECT_NE(text.find("member '" + member + "'"), std::string::npos) << text;
  EXPECT_NE(text.find("is not a finite number"), std::string::npos) << text;
}

// Counts line ends, so a message that lacks its newline counts as no line.
size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(HostileValues, TheRecordReaderRefusesOrClampsEachByItsRule) {
  for (const Hostile& c : Cases()) {
    std::vector<std::string> adjusted;
    const SaveEntryDecoded decoded = DecodeSaveEntry(RecordWith(c), &adjusted);
    if (!c.clampedTo) {
      const auto* refused = std::get_if<SaveEntryRefused>(&decoded);
      ASSERT_NE(refused, nullptr) << c.key;
      // For a finite value the whole reason is known and compared exactly. A value that is not
      // finite is refused earlier, in other words, which ExpectNamed checks.
      if (std::isfinite(c.value)) {
        EXPECT_EQ(refused->reason, "the value " + c.said) << c.key;
      }
      ExpectNamed(refused->reason, c);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<SaveEntry>(decoded)) << c.key;
    EXPECT_EQ(MemberOf(std::get<SaveEntry>(decoded), c.key), *c.clampedTo) << c.key;
    // Exactly one entry shows that the other members of the golden record were within their
    // ranges. The line has to begin with the expected text but may go on after it.
    ASSERT_EQ(adjusted.size(), 1u) << c.key;
    EXPECT_EQ(adjusted[0].rfind(c.said, 0), 0u) << adjusted[0];
  }
}

TEST(HostileValues, HugeArraysAndRecordsAreRefusedBeforeTheyAreUsed) {
  SaveEntry entry = golden::State();
  entry.AddonLev->resize(65);
  EXPECT_EQ(std::get<SaveEntryRefused>(DecodeSaveEntry(EncodeSaveEntry(entry))).reason,
            "array AddonLev has 65 entries; a saved game holds at most 64");
  // The limit itself is accepted: 64 entries decode and 65 do not, although the ship uses only
  // sixteen.
  entry.AddonLev->resize(64);
  EXPECT_TRUE(std::holds_alternative<SaveEntry>(DecodeSaveEntry(EncodeSaveEntry(entry))));
  std::vector<uint8_t> padded = golden::Bytes();
  // Zeros after the end of the stream are otherwise allowed, so the size alone, one byte over the
  // limit, causes this refusal.
  padded.resize(kMaxSaveRecordBytes + 1, 0);
  EXPECT_EQ(std::get<SaveEntryRefused>(DecodeSaveEntry(padded)).reason,
            "the record holds 65537 bytes, more than the 65536 a saved game may hold");
}

using HostileCloudLoad = services_test::CloudFixture;

// A cloud load of a refused record changes nothing and says so once; a clamped one loads in range.
TEST_F(HostileCloudLoad, ChangesNothingOnARefusalAndLoadsClampedValuesInRange) {
  for (const Hostile& c : Cases()) {
    // Each case starts from the same state, because a clamped case before it has changed the live
    // objects.
    SetDistinctState();
    // SaveToByte is called for its side effect: it fills SaveFile from the live state. Doing so
    // before and after the load lets two records be compared instead of each member of the
    // controller and the ship.
    cloud_->SaveToByte();
    const SaveEntry before = cloud_->SaveFile;
    testing::internal::CaptureStderr();
    cloud_->LoadFromByte(RecordWith(c));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1u) << said;
    ExpectNamed(said, c);
    cloud_->SaveToByte();
    if (!c.clampedTo) {
      EXPECT_EQ(cloud_->SaveFile, before) << c.key;
      EXPECT_NE(said.find("nothing changed"), std::string::npos) << said;
    } else {
      EXPECT_EQ(MemberOf(cloud_->SaveFile, c.key), *c.clampedTo) << c.key;
    }
  }
}

class HostileImport : public testing::Test {
 protected:
  // A folder below the temporary one, so the forged files lie beside the game's data and not in
  // it.
  fs::path Data() const { return dir_.path() / "data"; }
  services_test::TempDataDir dir_;
};

TEST_F(HostileImport, ARefusedRecordLeavesTheSavedGameAsItWasAndAClampedOneIsStoredInRange) {
  eng::LocalServicesStore store(Data());
  store.WriteSavedGame("Orbalune", {std::chrono::milliseconds(1), "mine", golden::Bytes()});
  // The raw file is kept, not just the decoded record, so a refused import that rewrote the time
  // or the description would show up too.
  const std::string before = eng::ReadWholeFile(store.SavedGameFile("Orbalune")).bytes;
  for (const Hostile& c : Cases()) {
    const fs::path file = dir_.path() / "forged.bin";
    const std::vector<uint8_t> bytes = RecordWith(c);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the import opens the file. Truncating clears the previous case's record.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ostringstream out, err;
    const int status = RunSaveCommand({"import", file.string()}, Data(), out, err);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    ExpectNamed(err.str(), c);
    if (!c.clampedTo) {
      EXPECT_EQ(status, 1) << c.key;
      EXPECT_NE(err.str().find("the saved game is unchanged"), std::string::npos) << err.str();
      EXPECT_EQ(eng::ReadWholeFile(store.SavedGameFile("Orbalune")).bytes, before) << c.key;
    } else {
      // A clamped import counts as a success: the status is 0 although the error stream still
      // carries its one line.
      EXPECT_EQ(status, 0) << c.key;
      const auto stored = store.ReadSavedGame("Orbalune");
      ASSERT_TRUE(stored);
      const SaveEntryDecoded back = DecodeSaveEntry(stored->data);
      ASSERT_TRUE(std::holds_alternative<SaveEntry>(back)) << c.key;
      EXPECT_EQ(MemberOf(std::get<SaveEntry>(back), c.key), *c.clampedTo) << c.key;
      // Puts the first save back after a clamped import replaced it, with the same time and
      // description, so that the next refused case can again be compared with the bytes in before.
      store.WriteSavedGame("Orbalune", {std::chrono::milliseconds(1), "mine", golden::Bytes()});
    }
  }
  // A file far beyond any saved game is refused without being read whole.
  const fs::path huge = dir_.path() / "huge.bin";
  std::ofstream(huge) << "x";
  // Grows the one-byte file to 300 MiB without writing that much. The message names the limit for
  // an import file, 262144 bytes, which is larger than the 65536 a record may hold.
  fs::resize_file(huge, 300u << 20);
  std::ostringstream out, err;
  EXPECT_EQ(RunSaveCommand({"import", huge.string()}, Data(), out, err), 1);
  EXPECT_NE(err.str().find("more than the 262144"), std::string::npos) << err.str();
}

// The store the game loads: a refused value is dropped (its default applies), a clamped one is cut,
// the rest stays; one line names it, the file as it was is kept aside, and the checked store is what
// the next flush writes.
TEST(HostileValues, TheStoreDropsOrClampsEachByItsRuleAndKeepsTheFileAside) {
  for (const Hostile& c : Cases()) {
    services_test::TempDataDir dir;
    fs::create_directories(dir.path());
    const fs::path file = dir.path() / "prefs.store";
    // The store differs from the record in one key: money is kept under SMoney, as text. The other
    // values are stored as int32_t or float, and the type chosen here must be the one the game
    // uses, or the case would test the wrong thing.
    const bool money = c.key == "Money";
    const std::string key = money ? "SMoney" : c.key;
    const bool isInt = !(c.key.ends_with("LightYear") || c.key == "BurnTime" || c.key == "EarthCoolCur" ||
                         c.key.starts_with("QuestCoolCur"));
    eng::PrefStore::Value value = money ? eng::PrefStore::Value(core::GeneralText(c.value))
                                  : isInt ? eng::PrefStore::Value(static_cast<int32_t>(c.value))
                                          : eng::PrefStore::Value(static_cast<float>(c.value));
    // The extra Test entry is valid and has to survive whatever happens to the bad one.
    const std::map<std::string, eng::PrefStore::Value, std::less<>> values{{key, value}, {"Test", int32_t{42}}};
    eng::ReplaceFileDurably(file, eng::PrefStore::Serialize(values), {});

    testing::internal::CaptureStderr();
    eng::PrefStore store(file, eng::PrefStore::Options{app::CheckStoredValue, false});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1u) << said;
    EXPECT_NE(said.find(money ? "SMoney = " : c.said), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.store.refused-1")) << c.key;
    // Two values go in. A refusal leaves one and a clamp leaves both.
    EXPECT_EQ(store.Values().size(), values.size() - (c.clampedTo ? 0 : 1)) << c.key;
    if (c.clampedTo) {
      const auto kept = store.Get(key);
      ASSERT_TRUE(kept) << c.key;
      // Reads the value back by the type it was stored with; std::get throws if the check had
      // changed that type.
      const double number = money ? *core::ParseNumber(std::get<std::string>(*kept))
                            : isInt ? std::get<int32_t>(*kept)
                                    : std::get<float>(*kept);
      EXPECT_EQ(number, *c.clampedTo) << c.key;
    } else {
      EXPECT_FALSE(store.HasKey(key)) << c.key;
    }
    store.Flush();
    // Opens the file again after the flush, so the count comes from disk: the dropped value must
    // not return.
    EXPECT_EQ(eng::PrefStore(file).Values().size(), store.Values().size());
  }
}

}  // namespace
