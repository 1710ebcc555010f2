#pragma once
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "scene/SceneData.hpp"

namespace scene {

// The objects of a built scene that the application reaches directly.
struct BuiltScene {
  eng::GameObject* gm = nullptr;
  eng::GameObject* player = nullptr;
  eng::GameObject* canvas = nullptr;
};

// Builds the whole game into an empty scene from its data: the GM object with the run controller and
// the pools, the single behaviours' objects, the world, the templates, the Player with its ship and
// add-ons, and the interface with every button bound to its action by name. Then wakes the scene (the
// pools make their copies). The scene's services must be set up (camera, random numbers, store).
BuiltScene BuildScene(eng::Scene& scene, const SceneData& data);

}  // namespace scene
