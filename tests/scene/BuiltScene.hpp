#pragma once
#include <memory>

#include "../app/TempDir.hpp"
#include "platform/Audio.hpp"
#include "platform/LocalGameServices.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "scene/SceneBuilder.hpp"
#include "scene/SceneData.hpp"

namespace scenetest {

// The shipped scene, built over an in-memory store and local services in a temporary directory.
struct BuiltGame {
  // `touch`: the device points with a finger (RecordingOs::touch) while the scene is built.
  explicit BuiltGame(bool touch = false)
      : data(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")), services(Options()) {
    os.touch = touch;
    platform.prefs = &prefs;
    platform.gameServices = &services;
    platform.os = &os;
    platform.audio = &audio;
    scene = std::make_unique<eng::Scene>(platform);
    built = scene::BuildScene(*scene, data);
  }
  ~BuiltGame() { scene.reset(); }

  eng::LocalGameServicesOptions Options() {
    eng::LocalGameServicesOptions options;
    options.dataDir = dir.path();
    return options;
  }
  // Frames of 1/60 s.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) scene->Frame(1.0 / 60);
  }

  apptest::TempDir dir;
  scene::SceneData data;
  eng::PrefStore prefs;
  eng::LocalGameServices services;
  eng::RecordingOs os;
  eng::RecordingAudio audio;
  eng::Services platform;
  std::unique_ptr<eng::Scene> scene;
  scene::BuiltScene built;
};

}  // namespace scenetest
