/*
 * Makes text printable by testing each byte as unsigned, so UTF-8 bytes, negative in a signed
 * char, are not taken for controls.
 */
#include "core/PrintableText.hpp"

#include <cstdio>

namespace core {

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
  }
  return out;
}

}  // namespace core
