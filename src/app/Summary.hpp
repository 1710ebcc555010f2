#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Away.hpp"
#include "platform/Scene.hpp"

namespace app {

// What a run did, besides the scene's own state.
struct RunFacts {
  double simulatedSeconds = 0;  // device clock
  uint64_t frames = 0;
  double wallSeconds = 0;
  bool quit = false;  // the game asked to quit before the time ran out
  // At the end, once the state was saved (StateHash.hpp): of the game state, and of the interface.
  std::string stateHash, interfaceHash;
  std::optional<AwayReport> away;  // the time away this session credited
};

// The final state as JSON: the run's and the ship's state, counts, the objects in play by tag and in
// all, every label by its object's name (shown or not), the panels shown, the buttons that are not
// interactable (shown or not) and the statistics. Numbers are exact
// (shortest round-trip text). Everything but the "wall" object is the same for the same seed, data
// and input.
std::string SummaryJson(const eng::Scene& scene, const RunFacts& facts);
// One line for the terminal: simulated and wall seconds, speed, distance, money, kills.
std::string SummaryLine(const eng::Scene& scene, const RunFacts& facts);

// Names of the panels shown, in creation order: objects marked as panels, and objects with an image
// directly under the canvas.
std::vector<std::string> ShownPanels(const eng::Scene& scene);

}  // namespace app
