/*
 * Gives the format's record, binary and primitive type codes their names, and primitives their
 * byte sizes. Each table is indexed by the code itself, so a row's position is its meaning and
 * gaps need empty rows. The public functions reduce the enumeration to its byte, check it against
 * the table's length and then read the row. Because of that check they accept a byte cast straight
 * from a stream, valid or not.
 */
#include "services/Nrbf.hpp"

#include <array>
#include <string_view>

namespace nrbf {
namespace {

// Indexed by the enumeration's value; empty names are values the format does not use.
constexpr std::array<std::string_view, 23> kRecordNames = {"SerializedStreamHeader",
                                                           "ClassWithId",
                                                           "SystemClassWithMembers",
                                                           "ClassWithMembers",
                                                           "SystemClassWithMembersAndTypes",
                                                           "ClassWithMembersAndTypes",
                                                           "BinaryObjectString",
                                                           "BinaryArray",
                                                           "MemberPrimitiveTyped",
                                                           "MemberReference",
                                                           "ObjectNull",
                                                           "MessageEnd",
                                                           "BinaryLibrary",
                                                           "ObjectNullMultiple256",
                                                           "ObjectNullMultiple",
                                                           "ArraySinglePrimitive",
                                                           "ArraySingleObject",
                                                           "ArraySingleString",
                                                           "",
                                                           "",
                                                           "",
                                                           "MethodCall",
                                                           "MethodReturn"};

// Has no gaps, so a code is unknown here only from 8 upwards.
constexpr std::array<std::string_view, 8> kBinaryNames = {
    "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray"};

// An empty name marks a code the format does not use; a size of 0 means no fixed size is given.
struct PrimitiveInfo {
  std::string_view name;
  int size;
};
// Rows 0 and 4 are placeholders that keep the rest aligned: Int32 has the value 8, and row 8 holds
// its 4 bytes. Removing a placeholder would shift every later name and size.
constexpr std::array<PrimitiveInfo, 19> kPrimitives = {{{"", 0},
                                                        {"Boolean", 1},
                                                        {"Byte", 1},
                                                        {"Char", 0},
                                                        {"", 0},
                                                        {"Decimal", 0},
                                                        {"Double", 8},
                                                        {"Int16", 2},
                                                        {"Int32", 4},
                                                        {"Int64", 8},
                                                        {"SByte", 1},
                                                        {"Single", 4},
                                                        {"TimeSpan", 8},
                                                        {"DateTime", 8},
                                                        {"UInt16", 2},
                                                        {"UInt32", 4},
                                                        {"UInt64", 8},
                                                        {"Null", 0},
                                                        {"String", 0}}};

// Returns an empty name both for a gap and for a value past the end, so callers need one test for
// either. In the record table 18 hits a gap and 23 fails the bounds check.
template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, uint8_t value) {
  return value < N ? names[value] : std::string_view();
}

// The byte is printed as a number, not a character: 18 without a name becomes "unknown (18)".
std::string NameOrUnknown(std::string_view name, uint8_t value) {
  return name.empty() ? "unknown (" + std::to_string(value) + ")" : std::string(name);
}

}  // namespace

bool IsKnown(RecordType type) {
  return !Lookup(kRecordNames, static_cast<uint8_t>(type)).empty();
}
bool IsKnown(BinaryType type) {
  return !Lookup(kBinaryNames, static_cast<uint8_t>(type)).empty();
}
// The primitive table holds structs, which Lookup cannot take, so the bounds check is repeated
// here. It must come before the indexing.
bool IsKnown(PrimitiveType type) {
  const auto value = static_cast<uint8_t>(type);
  return value < kPrimitives.size() && !kPrimitives[value].name.empty();
}

std::string Name(RecordType type) {
  const auto value = static_cast<uint8_t>(type);
  return NameOrUnknown(Lookup(kRecordNames, value), value);
}
std::string Name(BinaryType type) {
  const auto value = static_cast<uint8_t>(type);
  return NameOrUnknown(Lookup(kBinaryNames, value), value);
}
std::string Name(PrimitiveType type) {
  const auto value = static_cast<uint8_t>(type);
  return NameOrUnknown(value < kPrimitives.size() ? kPrimitives[value].name : std::string_view(), value);
}

// The result 0 is ambiguous: Char, a real type, and the unused value 4 both give it, and IsKnown
// tells them apart. Check for 0 before using the size to skip or count bytes, since it would
// advance nothing.
int FixedSize(PrimitiveType type) {
  const auto value = static_cast<uint8_t>(type);
  return value < kPrimitives.size() ? kPrimitives[value].size : 0;
}

}  // namespace nrbf
