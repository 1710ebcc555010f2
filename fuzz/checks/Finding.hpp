#pragma once
// What a fuzz check gives back: empty when the input was handled soundly, otherwise what went wrong.
// The libFuzzer targets abort on a finding; the unit tests replay committed inputs and expect none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Bytes = std::span<const uint8_t>;
using Finding = std::string;

inline std::string_view AsText(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether a message prints as one line as it is: no control bytes (bytes above 0x7f pass). Readers'
// refusals go to stderr, so bytes of the input they quote must come out escaped.
inline bool IsPrintableLine(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// For the libFuzzer entry points: a finding stops the run, so the input is kept as an artifact.
inline int AbortOnFinding(const Finding& finding) {
  if (finding.empty()) return 0;
  std::fprintf(stderr, "fuzz finding: %s\n", finding.c_str());
  std::abort();
}

}  // namespace fuzz
