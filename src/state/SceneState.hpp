#pragma once
// The game's state of a scene, as every behaviour reaches it: the scene's one state::GameState.
#include "platform/Scene.hpp"
#include "state/GameState.hpp"

namespace state {

inline GameState& Of(const eng::Scene& scene) { return scene.Shared<GameState>(); }
// The run is live (GameState::liveness).
inline bool Live(const eng::Scene& scene) { return Of(scene).liveness.Live(); }

}  // namespace state
