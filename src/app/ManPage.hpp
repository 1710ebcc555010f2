#pragma once
#include <string>
#include <string_view>

namespace app {

// The manual page (roff, section 6) made from the command line's own parser: every option and
// command with its text as --help shows it, so the two cannot drift apart. `date` is the page's date.
std::string ManPage(std::string_view date);

}  // namespace app
