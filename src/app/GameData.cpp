/*
 * Finds the directory holding the game's scene.toml, starting from where the running executable
 * lies, unless the build fixes the place.
 */
#include "app/GameData.hpp"

#include <system_error>

#ifndef ORBALUNE_DATA_FROM_BINARY
#define ORBALUNE_DATA_FROM_BINARY "../share/orbalune"
#endif

namespace app {

namespace {

// With the error code, a missing or unreadable path counts as no scene instead of throwing.
bool HoldsScene(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "scene.toml", ec);
}

}  // namespace

std::optional<std::filesystem::path> BinaryDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return std::nullopt;
  return self.parent_path();
}

std::optional<std::filesystem::path> FindGameData(const std::filesystem::path& binaryDir) {
  // With the default setting, a binary in /usr/bin tries /usr/share/orbalune first, then
  // /usr/bin/data.
  for (const std::filesystem::path& dir :
       {(binaryDir / ORBALUNE_DATA_FROM_BINARY).lexically_normal(), binaryDir / "data"})
    if (HoldsScene(dir)) return dir;
  return std::nullopt;
}

std::filesystem::path GameDataDir() {
#ifdef ORBALUNE_DATA_DIR
  return ORBALUNE_DATA_DIR;  // a build whose data has a fixed place (the browser's file system)
#else
  std::error_code ec;
  const std::filesystem::path binaryDir = BinaryDir().value_or(std::filesystem::current_path(ec));
  // With no scene in either place the first one is still returned, so the path may not exist.
  return FindGameData(binaryDir).value_or((binaryDir / ORBALUNE_DATA_FROM_BINARY).lexically_normal());
#endif
}

}  // namespace app
