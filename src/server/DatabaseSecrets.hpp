#pragma once
#include <optional>
#include <string>

namespace server {

inline constexpr const char* kDefaultConfigFile = "/etc/orbalune/services.toml";

// Why the command line must not be used as it is: a PostgreSQL address with its password in it (every
// user of the machine reads a command line in /proc); none when it is fine.
std::optional<std::string> PasswordOnCommandLine(const std::string& db, int argc, const char* const* argv);

// PostgreSQL's password: the first line of `passwordFile` when given, else ORBALUNE_DB_PASSWORD, else
// empty (libpq then looks in PGPASSWORD and ~/.pgpass). Throws std::runtime_error when the file
// cannot be read.
std::string DatabasePassword(const std::string& passwordFile);

}  // namespace server
