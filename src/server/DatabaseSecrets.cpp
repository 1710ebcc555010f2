#include "server/DatabaseSecrets.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "server/Database.hpp"

namespace server {
namespace {

// The password of postgresql://USER:PASSWORD@HOST/..., or empty.
std::string_view UrlPassword(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  const std::string_view rest = url.substr(scheme + 3);
  const size_t at = rest.find('@'), slash = rest.find('/');
  if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) return {};
  const std::string_view user = rest.substr(0, at);
  const size_t colon = user.find(':');
  return colon == std::string_view::npos ? std::string_view() : user.substr(colon + 1);
}

}  // namespace

std::optional<std::string> PasswordOnCommandLine(const std::string& db, int argc, const char* const* argv) {
  if (!IsPostgresAddress(db) || UrlPassword(db).empty()) return std::nullopt;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).find(UrlPassword(db)) != std::string_view::npos)
      return "--db holds a password, which every user can read in the command line: give the address without it, "
             "and the password in --db-password-file FILE, ORBALUNE_DB_PASSWORD or PGPASSWORD (or put db in the "
             "config file)";
  return std::nullopt;
}

std::string DatabasePassword(const std::string& passwordFile) {
  if (!passwordFile.empty()) {
    std::ifstream in(passwordFile);
    std::string line;
    if (!in || !std::getline(in, line)) throw std::runtime_error("cannot read the password in " + passwordFile);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  const char* fromEnvironment = std::getenv("ORBALUNE_DB_PASSWORD");
  return fromEnvironment ? fromEnvironment : "";
}

}  // namespace server
