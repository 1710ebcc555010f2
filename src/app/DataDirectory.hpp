#pragma once
#include <filesystem>
#include <optional>

namespace app {

// The user's data directory: the given one, else $XDG_DATA_HOME/orbalune, else ~/.local/share/orbalune.
// Throws std::runtime_error when none can be worked out (no HOME either).
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& given);

// Creates the directory (and missing parents) with owner-only permissions; an existing one is left as it
// is. Throws std::runtime_error naming the directory and the reason.
void EnsureDataDirectory(const std::filesystem::path& directory);

// Files inside the data directory.
std::filesystem::path PrefsFile(const std::filesystem::path& directory);

}  // namespace app
