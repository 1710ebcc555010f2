/*
 * Checks EncodeSaveEntry and DecodeSaveEntry against a reference stream and the state it holds.
 * golden::Bytes builds that stream and accepts replacement hex text for named fields, so a test
 * describes a variant by what differs. Streams that should be read go through Decoded, which turns
 * a refusal into a test failure; streams that should not go through Refusal, which returns the
 * reason. Malformed streams sit in a table behind one parameterised test that looks for part of
 * the reason, so a refusal on other grounds does not pass.
 */
#include "services/SaveEntryCodec.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/GoldenSaveStream.hpp"

namespace {

// ADD_FAILURE does not stop the test, so a refusal still has to yield a value: a default
// SaveEntry. The caller's comparison may then fail too; the refusal message is the one to read
// first.
SaveEntry Decoded(const std::vector<uint8_t>& bytes) {
  const SaveEntryDecoded result = DecodeSaveEntry(bytes);
  if (const auto* refused = std::get_if<SaveEntryRefused>(&result)) {
    ADD_FAILURE() << "refused: " << refused->reason;
    return {};
  }
  return std::get<SaveEntry>(result);
}

// An empty string means the bytes were accepted. A refusal with an empty reason would look the
// same, so the decoder has to give text with each one.
std::string Refusal(const std::vector<uint8_t>& bytes) {
  const SaveEntryDecoded result = DecodeSaveEntry(bytes);
  const auto* refused = std::get_if<SaveEntryRefused>(&result);
  return refused != nullptr ? refused->reason : std::string();
}

TEST(SaveEntryCodec, WritesTheGoldenStreamThenZerosToTheBufferCapacity) {
  std::vector<uint8_t> expected = golden::Bytes();
  // Must come before the resize, which would cut or pad a golden stream of the wrong length to the
  // capacity and hide the mistake.
  ASSERT_EQ(expected.size(), golden::kStreamLength);
  expected.resize(golden::kBufferCapacity, 0);
  EXPECT_EQ(EncodeSaveEntry(golden::State()), expected);
}

// The encoder returns its whole buffer, not only the part in use. An entry without arrays needs
// more than 256 bytes and gets 512; 300 levels of four bytes take 1200 bytes by themselves, too
// many for 1024, so the next doubling gives 2048.
TEST(SaveEntryCodec, BufferCapacityDoublesFrom256) {
  SaveEntry small;  // no arrays: the stream stays under 512 bytes
  const auto smallBytes = EncodeSaveEntry(small);
  EXPECT_EQ(smallBytes.size(), 512u);
  SaveEntry large = golden::State();
  large.AddonLev->resize(300);  // 1200 more bytes: 2048
  EXPECT_EQ(EncodeSaveEntry(large).size(), 2048u);
}

// Leaving out arrays changes more than their own references: ids go only to arrays that are
// written, so AddonLev gets id 3 both in its reference and in its own record. The null markers
// keep the places of the absent members in the class record.
TEST(SaveEntryCodec, AbsentArraysAreWrittenAsNullAndReadBackAbsent) {
  SaveEntry entry = golden::State();
  entry.QuestCoolCur.reset();
  entry.SuperLevels.reset();
  const auto bytes = EncodeSaveEntry(entry);
  // The one array left takes the first id after the library's.
  const std::vector<uint8_t> expectedStart = golden::Bytes({{"ref.QuestCoolCur", "0A"},
                                                            {"ref.AddonLev", "09 03 00 00 00"},
                                                            {"ref.SuperLevels", "0A"},
                                                            {"quest.type", ""},
                                                            {"quest.id", ""},
                                                            {"quest.length", ""},
                                                            {"quest.element", ""},
                                                            {"quest.values", ""},
                                                            {"addon.id", "03 00 00 00"},
                                                            {"super.type", ""},
                                                            {"super.id", ""},
                                                            {"super.length", ""},
                                                            {"super.element", ""},
                                                            {"super.values", ""}});
  // std::equal takes its length from the first range, so this check keeps it from reading past the
  // end of bytes.
  ASSERT_GE(bytes.size(), expectedStart.size());
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));
  EXPECT_EQ(Decoded(bytes), entry);
}

// The values make a lossy step visible: 0.1 + 0.2 differs from 0.3 only in the last bits of a
// double, and nextafter gives the float directly above 1. Comparison is exact because a tolerance
// would let a detour through float or short decimal text pass.
TEST(SaveEntryCodec, RoundTripsEveryMemberExactly) {
  SaveEntry entry = golden::State();
  entry.Money = 0.1 + 0.2;  // not representable as a float: must stay a double
  entry.LightYear = std::nextafter(1.0f, 2.0f);
  entry.Version = std::numeric_limits<int32_t>::min();
  entry.Stone = 2'000'000'000;  // its cap
  const SaveEntry back = Decoded(EncodeSaveEntry(entry));
  EXPECT_EQ(back, entry);
  EXPECT_EQ(back.Money, 0.1 + 0.2);
  EXPECT_EQ(back.Test, 0);
}

TEST(SaveEntryCodec, ReadsTheGoldenStreamByHand) {
  EXPECT_EQ(Decoded(golden::Bytes()), golden::State());
}

// Reading stops at the message-end record. The encoder's own output depends on this, since it
// carries zeros up to the buffer capacity; the 0xFF shows that the rest need not be zero.
TEST(SaveEntryCodec, TrailingBytesAfterTheMessageEndAreIgnored) {
  auto bytes = golden::Bytes();
  bytes.resize(bytes.size() + 700, 0);
  EXPECT_EQ(Decoded(bytes), golden::State());
  bytes.back() = 0xFF;
  EXPECT_EQ(Decoded(bytes), golden::State());
}

// Lengths come from the stream, not from a fixed size per member: ten levels replace the golden
// sixteen. The empty QuestCoolCur must come back as a present array of length 0, which is not
// equal to an absent one.
TEST(SaveEntryCodec, ArraysOfOtherLengthsAreReadAsWritten) {
  SaveEntry entry = golden::State();
  entry.AddonLev = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  entry.QuestCoolCur = std::vector<float>{};
  EXPECT_EQ(Decoded(EncodeSaveEntry(entry)), entry);
}

TEST(SaveEntryCodec, MembersAreMatchedByNameInAnyOrder) {
  // Version and Test swapped: names, types and values.
  const auto bytes = golden::Bytes({
      {"name.Version", "04 54 65 73 74"},
      {"name.Test", "07 56 65 72 73 69 6F 6E"},
      {"value.Version", "00 00 00 00"},
      {"value.Test", "9A 00 00 00"},
  });
  // Equality with the unswapped state holds only if each value follows its name; reading by
  // position would put Version's number into Test.
  EXPECT_EQ(Decoded(bytes), golden::State());
}

// A skipped member still has to be measured, because the next value or record starts right after
// it. The three variants need different handling: a value of fixed size, an inline string that
// carries its own length, and a reference whose array arrives later as a record of its own.
TEST(SaveEntryCodec, SkipsUnknownMembersThatCanBeSkippedSafely) {
  // A 20th member "Extra": an Int64 in place.
  auto withInt64 =
      golden::Bytes({{"class.count", "14 00 00 00"},
                     {"name.Test", "04 54 65 73 74  05 45 78 74 72 61"},
                     {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00 00"},
                     {"types.Test", "08 09"},
                     {"value.Test", "00 00 00 00  FF FF FF FF FF FF FF FF"}});
  EXPECT_EQ(Decoded(withInt64), golden::State());
  // ... a string in place.
  auto withString =
      golden::Bytes({{"class.count", "14 00 00 00"},
                     {"name.Test", "04 54 65 73 74  05 45 78 74 72 61"},
                     {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00 01"},
                     {"value.Test", "00 00 00 00  06 09 00 00 00 02 68 69"}});
  EXPECT_EQ(Decoded(withString), golden::State());
  // ... an array of doubles, referenced.
  auto withArray =
      golden::Bytes({{"class.count", "14 00 00 00"},
                     {"name.Test", "04 54 65 73 74  05 45 78 74 72 61"},
                     {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00 07"},
                     {"types.Test", "08 06"},
                     {"value.Test", "00 00 00 00  09 06 00 00 00"},
                     {"end", "0F 06 00 00 00 01 00 00 00 06  00 00 00 00 00 00 F0 3F  0B"}});
  EXPECT_EQ(Decoded(withArray), golden::State());
}

TEST(SaveEntryCodec, EveryPrefixOfTheStreamIsRefused) {
  const auto bytes = golden::Bytes();
  for (size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_NE(Refusal(prefix), "") << "prefix of " << length << " bytes was accepted";
  }
  // These cuts are among the lengths tried above. Here a failure names the record boundary, where
  // no record is left half read and the absent message end has to give the truncation away.
  for (size_t start : golden::RecordStarts()) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    EXPECT_NE(Refusal(prefix), "") << "cut at the record boundary " << start;
  }
}

// changes lists the golden fields to replace, and reasonPart is text the refusal must contain. It
// must not be empty: find would then succeed even on the empty string that Refusal returns for
// accepted bytes.
struct MalformedCase {
  const char* what;
  std::vector<golden::Field> changes;
  const char* reasonPart;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// MalformedCase. It makes a failing case print its description instead of the bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.what;
}

class SaveEntryRefusal : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(SaveEntryRefusal, RefusesWithAReason) {
  const std::string reason = Refusal(golden::Bytes(GetParam().changes));
  EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << GetParam().what << ": " << reason;
}

// Each case changes the golden stream in one way that no SaveEntry stream can have.
const MalformedCase kMalformed[] = {
    {"first record not a header", {{"header.type", "05"}}, "not a serialization stream"},
    {"format version 2.0", {{"header.major", "02 00 00 00"}}, "format version 2.0"},
    {"root id 0", {{"header.root", "00 00 00 00"}, {"class.id", "00 00 00 00"}}, "not positive"},
    {"header root is not the class", {{"header.root", "07 00 00 00"}}, "header's root is 7"},
    {"unknown record type", {{"end", "13"}}, "unknown record type 19"},
    {"record type the stream never has", {{"end", "07"}}, "no BinaryArray record"},
    {"another class name",
     {{"class.name", "15 43 6C 6F 75 64 53 61 76 69 6E 67 2B 53 61 76 65 45 6E 74 72 7A"}},
     "'CloudSaving+SaveEntrz', not"},
    {"member of the wrong primitive type",
     {{"types.Money", "09"}},
     "member 'Money' is Int64, expected Double"},
    {"array member declared as a scalar",
     {{"binaryTypes", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 07 00"}},
     "member 'QuestCoolCur' is Primitive, expected an array of Single"},
    {"member of a type that cannot be skipped",
     {{"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 02 00 00 00 00 07 07 00"}},
     "member 'Money' is Object"},
    {"unknown member of a class type",
     {{"class.count", "14 00 00 00"},
      {"name.Test", "04 54 65 73 74  05 45 78 74 72 61"},
      {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00 04"}},
     "cannot be skipped safely"},
    {"unknown member of type Decimal",
     {{"class.count", "14 00 00 00"},
      {"name.Test", "04 54 65 73 74  05 45 78 74 72 61"},
      {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00 00"},
      {"types.Test", "08 05"}},
     "cannot be skipped safely"},
    {"missing member",
     {{"class.count", "12 00 00 00"},
      {"name.Test", ""},
      {"binaryTypes", "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07"},
      {"types.Test", ""},
      {"value.Test", ""}},
     "member 'Test' is missing"},
    {"member named twice", {{"name.Test", "07 56 65 72 73 69 6F 6E"}}, "appears twice"},
    {"negative member count", {{"class.count", "FF FF FF FF"}}, "member count -1"},
    {"library never defined", {{"class.library", "09 00 00 00"}}, "no earlier library record"},
    {"duplicate object id",
     {{"ref.SuperLevels", "09 04 00 00 00"}, {"super.id", "04 00 00 00"}},
     "object id 4 is defined twice"},
    {"library id reused by an array",
     {{"ref.AddonLev", "09 02 00 00 00"}, {"addon.id", "02 00 00 00"}},
     "object id 2 is defined twice"},
    {"dangling reference",
     {{"super.type", ""},
      {"super.id", ""},
      {"super.length", ""},
      {"super.element", ""},
      {"super.values", ""}},
     "refers to object 5, which the stream never defines"},
    {"array nobody refers to", {{"ref.SuperLevels", "0A"}}, "object 5 is referred to by no member"},
    {"reference to the record itself",
     {{"ref.AddonLev", "09 01 00 00 00"},
      {"addon.type", ""},
      {"addon.id", ""},
      {"addon.length", ""},
      {"addon.element", ""},
      {"addon.values", ""}},
     "which is the SaveEntry itself"},
    {"two members, one object of two types", {{"ref.AddonLev", "09 03 00 00 00"}}, "as different types"},
    {"array of another element type",
     {{"addon.element", "0B"}},
     "holds Single but member 'AddonLev' expects Int32"},
    {"array length 2^31 - 1", {{"addon.length", "FF FF FF 7F"}}, "longer than the"},
    {"array length -1", {{"addon.length", "FF FF FF FF"}}, "negative length -1"},
    {"array before the record", {{"class.type", "0F"}}, "ArraySinglePrimitive record before the SaveEntry"},
    {"a second class record", {{"end", "05"}}, "a second class record"},
    {"missing message end, zeros after", {{"end", "00 00 00 00"}}, "no SerializedStreamHeader record"},
    {"string length beyond 2^31 - 1", {{"class.name", "FF FF FF FF 0F"}}, "exceeds 2^31 - 1"},
    {"not a finite money", {{"value.Money", "00 00 00 00 00 00 F8 7F"}}, "'Money' is not a finite number"},
    {"not a finite array entry",
     {{"quest.values", "00 00 C0 7F  00 00 48 41  00 00 80 BF  00 00 96 43  00 00 00 3F"}},
     "not a finite number"},
    {"a member value record of another kind",
     {{"ref.AddonLev", "06 06 00 00 00 00"}},
     "holds a BinaryObjectString"},
};

// Makes one test per table entry, numbered by position from 0, so inserting an entry renumbers the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Malformed, SaveEntryRefusal, ::testing::ValuesIn(kMalformed));

// The bytes stop where the message end belongs, so the reader runs out while asking for a record
// type. The table's variant with zeros there fails differently: a zero is itself read as a record
// type, so padding cannot pass for an end.
TEST(SaveEntryCodec, MissingMessageEndAtTheEndOfTheBytesIsRefused) {
  EXPECT_NE(Refusal(golden::Bytes({{"end", ""}})).find("the stream ends inside a record type"),
            std::string::npos);
}

}  // namespace
