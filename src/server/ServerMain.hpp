#pragma once
#include <iosfwd>

namespace server {

// `orbalune-services`: parses the command line, opens and migrates the database, serves until
// SIGINT or SIGTERM. The exit status: 0 after a clean stop, 1 when the database or the address
// refuses, 2 on a usage error.
int ServerMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace server
