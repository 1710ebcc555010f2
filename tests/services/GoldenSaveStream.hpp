#pragma once
// The saved-game stream of one fixed state, laid out by hand from the published binary
// serialization format (MS-NRBF), field by field, so tests can check the writer against it and
// build malformed streams by changing named fields.
#include <cstdint>
#include <string>
#include <vector>

#include "services/SaveEntry.hpp"

namespace golden {

// The state the stream below holds.
inline SaveEntry State() {
  SaveEntry e;
  e.Version = 154;
  e.LightYear = 1234.5f;
  e.EarthCoolCur = 0.25f;
  e.StarCur = 30.0f;
  e.BestLightYear = 69.75f;
  e.NewPlayer = 1;
  e.FBShare = 1;
  e.QuestCoolCur = std::vector<float>{0.0f, 12.5f, -1.0f, 300.0f, 0.5f};
  e.BurnTime = 60.0f;
  e.BigBang_CoolCur = 2.5f;
  e.Barrier_CoolCur = 0.0f;
  e.Money = 123456789.25;
  e.PowerStone = 7;
  e.Stone = 42;
  e.BasicLevel = 3;
  e.KillStones = 70000;
  e.AddonLev = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 20};
  e.SuperLevels = std::vector<int32_t>{1, 0, 2, 0, 3};
  return e;
}

struct Field {
  std::string name;
  std::string hex;
};

// clang-format off
inline std::vector<Field> Fields() {
  return {
    // SerializationHeaderRecord
    {"header.type",            "00"},           // RecordTypeEnumeration SerializedStreamHeader
    {"header.root",            "01 00 00 00"},  // RootId 1
    {"header.headerId",        "FF FF FF FF"},  // HeaderId -1
    {"header.major",           "01 00 00 00"},  // MajorVersion 1
    {"header.minor",           "00 00 00 00"},  // MinorVersion 0

    // BinaryLibrary
    {"library.type",           "0C"},           // BinaryLibrary
    {"library.id",             "02 00 00 00"},  // LibraryId 2
    // LengthPrefixedString, 68 bytes: "Orbalune.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
    {"library.name",           "44 4F 72 62 61 6C 75 6E 65 2E 47 61 6D 65 2C 20 56 65 72 73 69 6F 6E 3D 31 2E"
                               "30 2E 30 2E 30 2C 20 43 75 6C 74 75 72 65 3D 6E 65 75 74 72 61 6C 2C 20 50 75"
                               "62 6C 69 63 4B 65 79 54 6F 6B 65 6E 3D 6E 75 6C 6C"},

    // ClassWithMembersAndTypes: ClassInfo
    {"class.type",             "05"},           // ClassWithMembersAndTypes
    {"class.id",               "01 00 00 00"},  // ObjectId 1
    {"class.name",             "15 43 6C 6F 75 64 53 61 76 69 6E 67 2B 53 61 76 65 45 6E 74 72 79"},  // "CloudSaving+SaveEntry"
    {"class.count",            "13 00 00 00"},  // MemberCount 19
    {"name.Version",           "07 56 65 72 73 69 6F 6E"},
    {"name.LightYear",         "09 4C 69 67 68 74 59 65 61 72"},
    {"name.EarthCoolCur",      "0C 45 61 72 74 68 43 6F 6F 6C 43 75 72"},
    {"name.StarCur",           "07 53 74 61 72 43 75 72"},
    {"name.BestLightYear",     "0D 42 65 73 74 4C 69 67 68 74 59 65 61 72"},
    {"name.NewPlayer",         "09 4E 65 77 50 6C 61 79 65 72"},
    {"name.FBShare",           "07 46 42 53 68 61 72 65"},
    {"name.QuestCoolCur",      "0C 51 75 65 73 74 43 6F 6F 6C 43 75 72"},
    {"name.BurnTime",          "08 42 75 72 6E 54 69 6D 65"},
    {"name.BigBang_CoolCur",   "0F 42 69 67 42 61 6E 67 5F 43 6F 6F 6C 43 75 72"},
    {"name.Barrier_CoolCur",   "0F 42 61 72 72 69 65 72 5F 43 6F 6F 6C 43 75 72"},
    {"name.Money",             "05 4D 6F 6E 65 79"},
    {"name.PowerStone",        "0A 50 6F 77 65 72 53 74 6F 6E 65"},
    {"name.Stone",             "05 53 74 6F 6E 65"},
    {"name.BasicLevel",        "0A 42 61 73 69 63 4C 65 76 65 6C"},
    {"name.KillStones",        "0A 4B 69 6C 6C 53 74 6F 6E 65 73"},
    {"name.AddonLev",          "08 41 64 64 6F 6E 4C 65 76"},
    {"name.SuperLevels",       "0B 53 75 70 65 72 4C 65 76 65 6C 73"},
    {"name.Test",              "04 54 65 73 74"},
    // MemberTypeInfo: BinaryTypeEnums (0 Primitive, 7 PrimitiveArray), in member order
    {"binaryTypes",            "00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 07 07 00"},
    // AdditionalInfos: PrimitiveTypeEnumeration (8 Int32, 11 Single, 6 Double), in member order
    {"types.Version..FBShare", "08 0B 0B 0B 0B 08 08"},
    {"types.QuestCoolCur",     "0B"},
    {"types.State().levels.BurnTime..Barrier","0B 0B 0B"},
    {"types.Money",            "06"},
    {"types.State().wallet.PowerStone..Kill", "08 08 08 08"},
    {"types.AddonLev",         "08"},
    {"types.SuperLevels",      "08"},
    {"types.Test",             "08"},
    {"class.library",          "02 00 00 00"},  // LibraryId 2

    // Member values, in member order
    {"value.Version",          "9A 00 00 00"},  // 154
    {"value.LightYear",        "00 50 9A 44"},  // 1234.5f
    {"value.EarthCoolCur",     "00 00 80 3E"},  // 0.25f
    {"value.StarCur",          "00 00 F0 41"},  // 30.0f
    {"value.BestLightYear",    "00 80 8B 42"},  // 69.75f
    {"value.NewPlayer",        "01 00 00 00"},  // 1
    {"value.FBShare",          "01 00 00 00"},  // 1
    {"ref.QuestCoolCur",       "09 03 00 00 00"},  // MemberReference to object 3
    {"value.BurnTime",         "00 00 70 42"},  // 60.0f
    {"value.BigBang_CoolCur",  "00 00 20 40"},  // 2.5f
    {"value.Barrier_CoolCur",  "00 00 00 00"},  // 0.0f
    {"value.Money",            "00 00 00 55 34 6F 9D 41"},  // 123456789.25
    {"value.PowerStone",       "07 00 00 00"},  // 7
    {"value.Stone",            "2A 00 00 00"},  // 42
    {"value.BasicLevel",       "03 00 00 00"},  // 3
    {"value.KillStones",       "70 11 01 00"},  // 70000
    {"ref.AddonLev",           "09 04 00 00 00"},  // MemberReference to object 4
    {"ref.SuperLevels",        "09 05 00 00 00"},  // MemberReference to object 5
    {"value.Test",             "00 00 00 00"},  // 0

    // ArraySinglePrimitive: object 3, 5 Singles
    {"quest.type",             "0F"},
    {"quest.id",               "03 00 00 00"},
    {"quest.length",           "05 00 00 00"},
    {"quest.element",          "0B"},
    {"quest.values",           "00 00 00 00  00 00 48 41  00 00 80 BF  00 00 96 43  00 00 00 3F"},  // 0 12.5 -1 300 0.5
    // ArraySinglePrimitive: object 4, 16 Int32
    {"addon.type",             "0F"},
    {"addon.id",               "04 00 00 00"},
    {"addon.length",           "10 00 00 00"},
    {"addon.element",          "08"},
    {"addon.values",           "01 00 00 00  02 00 00 00  03 00 00 00  04 00 00 00  05 00 00 00  06 00 00 00"
                               "07 00 00 00  08 00 00 00  09 00 00 00  0A 00 00 00  00 00 00 00  00 00 00 00"
                               "00 00 00 00  00 00 00 00  00 00 00 00  14 00 00 00"},  // 1..10, 0 0 0 0 0, 20
    // ArraySinglePrimitive: object 5, 5 Int32
    {"super.type",             "0F"},
    {"super.id",               "05 00 00 00"},
    {"super.length",           "05 00 00 00"},
    {"super.element",          "08"},
    {"super.values",           "01 00 00 00  00 00 00 00  02 00 00 00  00 00 00 00  03 00 00 00"},

    // MessageEnd
    {"end",                    "0B"},
  };
}
// clang-format on

// The stream is 578 bytes; the writer's buffer grew 256 → 512 → 1024.
inline constexpr size_t kStreamLength = 578;
inline constexpr size_t kBufferCapacity = 1024;

std::vector<uint8_t> ParseHex(const std::string& hex);

// The fields as bytes, with some replaced ("" removes a field). Unknown names fail the test.
std::vector<uint8_t> Bytes(const std::vector<Field>& replacements = {});
// Bytes of the stream up to (not including) the named field.
size_t OffsetOf(const std::string& field);
// Offsets at which a record starts.
std::vector<size_t> RecordStarts();

}  // namespace golden
