#pragma once
#include "scene/SceneData.hpp"
#include "services/GameServiceIds.hpp"

namespace scene {

// The seven game-services identifiers as the services code takes them.
GameServiceIds ServiceIdsOf(const ServiceSettings& settings);

}  // namespace scene
