#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/SaveEntry.hpp"

// The byte form of a SaveEntry: one MS-NRBF stream of the class "CloudSaving+SaveEntry".

inline constexpr std::string_view kSaveEntryClassName = "CloudSaving+SaveEntry";
// Name of the code module in the binary library record; readers ignore it.
inline constexpr std::string_view kSaveEntryLibraryName =
    "Orbalune.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The stream (header, library, the class with its 19 members and types, the values, one array record
// per present array, message end), followed by zeros up to the capacity of the growing buffer it was
// written into (256 bytes, doubling).
std::vector<uint8_t> EncodeSaveEntry(const SaveEntry& entry);

// The game writes about 1 KB; a stream above this is refused before anything of it is read, and the
// readers of saved-game files refuse a larger file before reading it whole.
inline constexpr size_t kMaxSaveRecordBytes = 64 * 1024;

struct SaveEntryRefused {
  std::string reason;
};
using SaveEntryDecoded = std::variant<SaveEntry, SaveEntryRefused>;

// Strict reader for untrusted bytes. It builds nothing but a SaveEntry and accepts only a stream this
// record can be: a header of version 1.0, binary libraries, the root class record named
// "CloudSaving+SaveEntry" with every one of the 19 members present once with its own type (a number
// that is not finite is refused), primitive-array records each referenced by a member and of the
// member's element type, and the message end. A member of another name is skipped when its type is a
// fixed-size primitive, a primitive array or a string; any other member type is refused. Object ids
// are unique and every reference resolves. Lengths are checked against the bytes that remain, the
// stream is read in one flat pass, and bytes after the message end are ignored.
// The values are then checked against the game's ranges (core/SavedValues.hpp): a value that is
// refused refuses the record, naming the member and the value; a clamped one is clamped and, when
// `adjusted` is given, said there ("BurnTime = 500 is above its cap 120, taken as 120"). An array of
// more than kMaxSavedArrayLength entries is refused too.
SaveEntryDecoded DecodeSaveEntry(std::span<const uint8_t> bytes, std::vector<std::string>* adjusted = nullptr);
