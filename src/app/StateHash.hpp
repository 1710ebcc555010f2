#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Scene.hpp"

namespace app {

// Two hashes of where a session stands, taken after the state was saved (Game::SaveAndFlush); 16 hex
// digits each. A recording must end in the same game state; its interface may change under it.
//
// The game state: the declared saved values (the run, the wallet, the levels) as the behaviours hold
// them and as the store keeps them, the saved games' bytes and the game-services records, the pause
// (the run live or not, the time scale), the physical state of the game objects in play (those with a
// body or a collider, outside the interface and other than floating texts: name, tag, transform,
// velocity, in creation order among themselves), the random generator, the step count and the run statistics. Two sessions with the same
// game-state hash ended in the same state of the rules.
std::string GameStateHash(const eng::Scene& scene, const std::filesystem::path& dataDir);
// The rest: the other stored preferences (the settings) and every other object in play, floating texts
// included (creation order, names, tags, transforms, labels, fills, buttons). Adding a label or a panel changes this one only.
std::string InterfaceHash(const eng::Scene& scene);

std::string HexText(uint64_t value);

// FNV-1a of a file's bytes; throws std::runtime_error when it cannot be read.
uint64_t HashOfFile(const std::filesystem::path& file);

}  // namespace app
