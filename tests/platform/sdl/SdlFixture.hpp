/*
 * Builds small scenes for the drawing tests and gives them back as pixels. A test adds sprites and
 * canvas boxes to the fixture's scene, calls Frame to render it off screen, then reads single
 * pixels with At and the colour helpers. Frame may be called again after the scene changes.
 */
#pragma once
// A scene with what drawing needs (services, camera), and helpers to build and read frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Audio.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Render.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/Screenshot.hpp"

namespace sdltest {

// The shared fonts and pictures (painting them takes a moment, so once per test binary).
inline eng::sdl::DrawResources& Resources() {
  std::string error;
  eng::sdl::DrawResources* resources = eng::sdl::SharedDrawResources(error);
  if (!resources) {
    // The function must return a reference and has none to give, so the failure is recorded and
    // the whole binary stops.
    ADD_FAILURE() << error;
    std::abort();
  }
  return *resources;
}

class SdlScene : public ::testing::Test {
 protected:
  SdlScene() {
    services.prefs = &prefs;
    services.audio = &audio;
    services.os = &os;
  }

  eng::GameObject& Sprite(const std::string& picture, core::Vec3 at, float size, int order = 0,
                          core::Color tint = {1, 1, 1, 1}) {
    eng::GameObject& object = scene.CreateObject(picture);
    object.transform().SetPosition(at);
    auto& sprite = object.AddComponent<eng::SpriteRenderer>();
    sprite.sprite = eng::InternSprite(picture);
    sprite.size = size;
    sprite.order = order;
    sprite.tint = tint;
    return object;
  }
  eng::GameObject& Canvas() {
    // Made on first use, so a test with no boxes has no canvas object.
    if (!canvas) {
      canvas = &scene.CreateObject("Canvas");
      canvas->AddComponent<eng::UiCanvas>();
    }
    return *canvas;
  }
  // A box of the canvas: top-left corner and size in reference pixels.
  eng::GameObject& Box(const std::string& name, float x, float y, float w, float h, eng::GameObject* parent = nullptr) {
    eng::GameObject& object = scene.CreateObject(name, "", parent ? parent : &Canvas());
    // SetBox is given the centre: a box at (120, 400) of 300 x 60 is centred on (270, 430).
    object.AddComponent<eng::UiRect>().SetBox({0, 0}, {x + w / 2, y + h / 2}, {w, h});
    return object;
  }

  eng::sdl::Pixels Frame(int width = 540, int height = 960) {
    std::string error;
    auto frame = eng::sdl::RenderOffscreen(scene, Resources(), width, height, error);
    EXPECT_TRUE(frame) << error;
    return frame ? *frame : eng::sdl::Pixels{};
  }

  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  eng::Services services;
  // Declared after the services so that it is destroyed before them; canvas only points at an
  // object made by this scene.
  eng::Scene scene{services};
  eng::GameObject* canvas = nullptr;
};

// Rows are stored one after another, width pixels each. There is no range check, so x and y must
// lie inside the picture.
inline uint32_t At(const eng::sdl::Pixels& p, int x, int y) { return p.argb[static_cast<size_t>(y) * p.width + x]; }
inline int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xff); }
inline int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xff); }
inline int Blue(uint32_t argb) { return static_cast<int>(argb & 0xff); }
// Runs from 0 for black to 765 for white; alpha does not count.
inline int Brightness(uint32_t argb) { return Red(argb) + Green(argb) + Blue(argb); }

}  // namespace sdltest
