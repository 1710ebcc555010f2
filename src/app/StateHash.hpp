#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Scene.hpp"

namespace app {

// 64-bit FNV-1a: small, stable across machines and builds.
class Fnv1a {
 public:
  void Add(std::string_view bytes);
  template <class T>
  void AddValue(const T& value) {
    Add(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

// A hash of where a session stands: the persistent state (the preference store's values, the saved
// games' bytes and the game-services records in the data directory) and the objects in play (creation
// order, names, tags, transforms, bodies' velocities, labels and fills), the random generator's state,
// the scene's clock and the run statistics. Two sessions with the same hash ended in the same state.
// Call after the state was saved (Game::SaveAndFlush). 16 hex digits.
std::string StateHash(const eng::Scene& scene, const std::filesystem::path& dataDir);

std::string HexText(uint64_t value);

// FNV-1a of a file's bytes; throws std::runtime_error when it cannot be read.
uint64_t HashOfFile(const std::filesystem::path& file);

}  // namespace app
