#pragma once
#include <string>
#include <string_view>

namespace core {

// Text that prints as it reads on one line: control bytes (below 0x20, and 0x7f) become \xHH; every
// other byte, UTF-8 included, is kept. For messages that quote bytes of a file or stream.
std::string PrintableText(std::string_view text);

}  // namespace core
