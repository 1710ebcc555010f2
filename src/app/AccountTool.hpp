#pragma once
#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.hpp"

namespace app {

// `orbalune account create|signin|signout|link|join|passwd|delete ... --server URL`: talks to a game-services
// server and keeps the sign-in in the data directory (eng::ServicesAccount). Passwords come from
// `in` (standard input; without echo on a terminal), never from the command line, and are never
// printed or stored. Exit status: 0 done, 1 refused or no server (the reason on err), 2 usage.
int RunAccountTool(const Options& options, const std::filesystem::path& dataDir, std::istream& in,
                   std::ostream& out, std::ostream& err);

}  // namespace app
