#pragma once
#include <iosfwd>

namespace app {

// The whole program: parses the command line and runs the command. Returns the exit code.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app
