#pragma once
#include <filesystem>
#include <optional>

namespace app {

// Where the game's shipped data (scene.toml) lives, found from the running binary so that neither an
// installed game nor a build tree depends on where the sources were:
//   <binary's folder>/../share/orbalune   an installed game (the prefix's bin/ and share/orbalune/)
//   <binary's folder>/data                a build tree (a link to the sources' data/, made by CMake)
// The first that holds scene.toml wins; with neither, the installed place (so that the error names
// where the file was expected). A build that defines ORBALUNE_DATA_DIR (the browser's) uses that place.
// `--scene` overrides it all.
std::filesystem::path GameDataDir();

// The same search from a given binary folder; nullopt when neither place holds scene.toml.
std::optional<std::filesystem::path> FindGameData(const std::filesystem::path& binaryDir);

// The folder of the running binary, when the system says (Linux: /proc/self/exe).
std::optional<std::filesystem::path> BinaryDir();

}  // namespace app
