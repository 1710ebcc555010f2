#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The user's data directory: the given one, else $XDG_DATA_HOME/orbalune, else ~/.local/share/orbalune.
// Throws std::runtime_error when none can be worked out (no HOME either, or a relative one).
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& given);

// Creates the directory (and missing parents) with owner-only permissions and flushes its parent, so
// that the new directory survives a crash. An existing one is kept, except that write access for the
// group and others is taken away from a directory of the user's own (the returned note says so; empty
// otherwise). Throws std::runtime_error naming the directory and the reason, also for a directory of
// another user that others can write to.
std::string EnsureDataDirectory(const std::filesystem::path& directory);

// Files inside the data directory.
std::filesystem::path PrefsFile(const std::filesystem::path& directory);

}  // namespace app
