#pragma once
#include <cstdint>
#include <string>

// The enumerations of the binary serialization format (MS-NRBF) that a saved game uses or must
// recognise to refuse.
namespace nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Names for messages; a value outside the enumeration reads as "unknown (N)".
std::string Name(RecordType type);
std::string Name(BinaryType type);
std::string Name(PrimitiveType type);
bool IsKnown(RecordType type);
bool IsKnown(BinaryType type);
bool IsKnown(PrimitiveType type);

// Bytes of one value of a primitive type of fixed size; 0 for Char, Decimal, Null, String and values
// outside the enumeration (whose size a reader cannot know without decoding them).
int FixedSize(PrimitiveType type);

}  // namespace nrbf
