/*
 * Builds the whole line first, newline included, so it goes out as one write before the stream is
 * flushed.
 */
#include "platform/Messages.hpp"

#include <cstdio>
#include <ostream>

namespace eng {

void Messages::Line(std::string_view text) const {
  std::string line = context_.empty() ? std::string() : context_ + ": ";
  line.append(text);
  line += '\n';
  if (out_ != nullptr) {
    *out_ << line << std::flush;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace eng
