#pragma once
#include "platform/Audio.hpp"
#include "platform/GameServices.hpp"
#include "platform/Input.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Random.hpp"

namespace eng {

// What the game's code reaches of the platform, besides the scene itself. Owned by the application
// (or a test); the scene holds a reference. Null pointers are not allowed once a scene runs.
struct Services {
  Input input;
  Camera camera;
  Random random;
  PrefStore* prefs = nullptr;
  GameServices* gameServices = nullptr;
  Os* os = nullptr;
  AudioDevice* audio = nullptr;
};

}  // namespace eng
