#pragma once
#include <string>
#include <string_view>

#include "checks/Finding.hpp"

namespace fuzz {

// The preference store's file format on arbitrary bytes. The bytes are parsed as they are, and again
// resealed with a valid checksum (so that mutations reach past the checksum into the entries). Whatever
// the parser accepts must serialize to a file that parses to the same values, bit for bit; a refusal
// must say why. One input in sixteen also goes through a real store file on tmpfs: loading it gives
// the parsed values, or keeps a refused file aside untouched and starts empty, and a write reads back.
// The text with a valid checksum line: the last line is replaced when it is one, appended otherwise.
std::string Resealed(std::string_view text);

enum class ThroughFile { kOneInSixteen, kAlways };
Finding CheckPrefStore(Bytes input, ThroughFile throughFile = ThroughFile::kOneInSixteen);

}  // namespace fuzz
