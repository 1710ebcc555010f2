#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/Audio.hpp"
#include "platform/GameServices.hpp"
#include "platform/Input.hpp"
#include "platform/InputLog.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Random.hpp"
#include "platform/Texts.hpp"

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
  InputLog* inputLog = nullptr;  // optional: a recorder of the session's input
  Texts texts;                   // the language the game's texts are shown in

  // Counters for summaries and balance reports ("kills.laser", "robot.shots"); never read by the game.
  std::map<std::string, int64_t, std::less<>> stats;
  void Count(std::string_view name, int64_t by = 1) {
    auto it = stats.find(name);
    if (it == stats.end()) it = stats.emplace(std::string(name), 0).first;
    it->second += by;
  }
};

}  // namespace eng
