#include "app/DataDirectory.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace app {

namespace fs = std::filesystem;

fs::path ResolveDataDirectory(const std::optional<fs::path>& given) {
  if (given) return *given;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "orbalune";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0')
    throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
  return fs::path(home) / ".local" / "share" / "orbalune";
}

void EnsureDataDirectory(const fs::path& directory) {
  std::error_code error;
  if (fs::is_directory(directory, error)) return;
  // Parents are ordinary directories (~/.local/share); only the game's own directory is private.
  if (directory.has_parent_path() && !directory.parent_path().empty()) {
    fs::create_directories(directory.parent_path(), error);
    if (error)
      throw std::runtime_error("cannot create " + directory.parent_path().string() + ": " + error.message());
  }
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot create the data directory " + directory.string() + ": " +
                             std::strerror(errno));
  if (!fs::is_directory(directory, error))
    throw std::runtime_error(directory.string() + " exists but is not a directory");
}

fs::path PrefsFile(const fs::path& directory) {
  return directory / "prefs.store";
}

}  // namespace app
