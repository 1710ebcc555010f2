#include "app/DataDirectory.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/DurableFile.hpp"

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
  // A relative HOME would put the data wherever the game happens to be started.
  if (home[0] != '/')
    throw std::runtime_error("no data directory: HOME (" + std::string(home) +
                             ") is not an absolute path; pass --data-dir DIR");
  return fs::path(home) / ".local" / "share" / "orbalune";
}

namespace {

// Another user who can write the directory could change the saved game under the player: a directory
// of the player's own is made owner-writable only (with a note), one of someone else is refused.
std::string CheckOwnership(const fs::path& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0)
    throw std::runtime_error("cannot look at the data directory " + directory.string() + ": " + std::strerror(errno));
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return {};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  if (info.st_uid != ::geteuid()) {
    throw std::runtime_error("the data directory " + directory.string() + " belongs to another user and others can " +
                             "write to it (mode " + mode + "); pass --data-dir with a directory of your own");
  }
  if (::chmod(directory.c_str(), info.st_mode & 07755 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH)) != 0)
    throw std::runtime_error("the data directory " + directory.string() + " is writable by others (mode " + mode +
                             ") and cannot be made private: " + std::strerror(errno));
  return "orbalune: the data directory " + directory.string() + " was writable by others (mode " + mode +
         "); it is now writable by its owner only";
}

}  // namespace

std::string EnsureDataDirectory(const fs::path& directory) {
  std::error_code error;
  if (fs::is_directory(directory, error)) return CheckOwnership(directory);
  // Parents are ordinary directories (~/.local/share); only the game's own directory is private.
  const fs::path parent =
      directory.has_parent_path() && !directory.parent_path().empty() ? directory.parent_path() : fs::path(".");
  fs::create_directories(parent, error);
  if (error) throw std::runtime_error("cannot create " + parent.string() + ": " + error.message());
  if (::mkdir(directory.c_str(), 0700) == 0) {
    try {
      eng::SyncDirectory(parent);  // the new directory survives a crash with what is written into it
    } catch (const eng::WriteError& e) {
      throw std::runtime_error(std::string("the data directory was made but ") + e.what());
    }
  } else if (errno != EEXIST) {
    throw std::runtime_error("cannot create the data directory " + directory.string() + ": " + std::strerror(errno));
  }
  if (!fs::is_directory(directory, error))
    throw std::runtime_error(directory.string() + " exists but is not a directory");
  return CheckOwnership(directory);
}

fs::path PrefsFile(const fs::path& directory) {
  return directory / "prefs.store";
}

}  // namespace app
