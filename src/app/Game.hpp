#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/AppMessages.hpp"
#include "platform/Audio.hpp"
#include "platform/LocalGameServices.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "scene/SceneBuilder.hpp"
#include "scene/SceneData.hpp"
#include "state/GameState.hpp"

namespace app {

struct GameConfig {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  eng::ServicesMode servicesMode;
  eng::Os* os = nullptr;              // not owned; outlives the game
  eng::AudioDevice* audio = nullptr;  // not owned; outlives the game
  // Headless runs at full speed simulate hours in seconds: the store then reaches the disk at most this
  // often in wall-clock time (zero: at every frame that changed it).
  std::chrono::milliseconds minimumFlushInterval{0};
  // Where the engine layer's messages go, with the context they carry.
  eng::Messages messages = AppMessages();
  // Headless runs with a services server: each frame waits for the server's answers (see
  // RemoteGameServicesOptions::waitForAnswers).
  bool waitForServices = false;
  std::string language = "ko";  // the texts' language: every label is built in it
};

// One running game: the platform services it reaches (preference store, local game services, OS,
// audio, input, camera, random numbers) and the scene built from the scene data. The same for the
// window and for headless runs; only the caller's loop differs.
class Game {
 public:
  Game(const scene::SceneData& data, const GameConfig& config);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  eng::Scene& scene() { return *scene_; }
  const eng::Scene& scene() const { return *scene_; }
  eng::Services& services() { return services_; }
  const scene::BuiltScene& built() const { return built_; }
  // The game's state, the scene's one.
  state::GameState& state() const { return scene_->Shared<state::GameState>(); }

  // Ends the session without losing its last moments: the run's and the ship's state are saved (the
  // game itself saves once a second) and the store reaches the disk. When the disk refuses, one line
  // on stderr says so and that the data directory keeps the last state that was saved; false then
  // (the session ends with exit status 1).
  bool SaveAndFlush();

 private:
  eng::PrefStore prefs_;
  std::unique_ptr<eng::GameServices> gameServices_;  // local, or a server's (--services URL)
  eng::Services services_;
  std::unique_ptr<eng::Scene> scene_;
  scene::BuiltScene built_;
  bool lastSaveFailed_ = false;
};

}  // namespace app
