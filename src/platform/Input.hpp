#pragma once
#include <string>
#include <vector>

#include "core/Vec3.hpp"

namespace eng {

// Keys the game and the desktop shortcuts use, independent of the keyboard layout.
enum class Key { Back, Up, Down, Stop, Skill1, Skill2, Menu, Settings, Fullscreen, Count };

// The input of the current frame, filled by the backend (window events, a script, the autoplayer)
// before the frame runs.
struct Input {
  core::Vec2 pointerScreen{270, 480};  // last pointer position, screen pixels, origin top-left, y down
  bool keyDown[static_cast<int>(Key::Count)] = {};  // went down during this frame
  std::string typed;                                // text typed during this frame

  bool KeyDown(Key key) const { return keyDown[static_cast<int>(key)]; }
  bool BackDown() const { return KeyDown(Key::Back); }
  void Press(Key key) { keyDown[static_cast<int>(key)] = true; }
  void EndFrame();  // clears the per-frame events, keeps the pointer
};

// The main camera: orthographic, centred on the world origin, showing halfHeight world units above and
// below the centre on a screen of screenWidth × screenHeight pixels.
struct Camera {
  float halfHeight = 40;
  float screenWidth = 540;
  float screenHeight = 960;
  core::Vec3 ScreenToWorld(core::Vec2 screen) const;
  core::Vec2 WorldToScreen(core::Vec3 world) const;
  float PixelsPerUnit() const { return screenHeight / (2 * halfHeight); }
};

}  // namespace eng
