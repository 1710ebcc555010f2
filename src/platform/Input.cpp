/*
 * Turns screen pixels into world units and back, flipping y between the two, and clears the events
 * that last one frame.
 */
#include "platform/Input.hpp"

#include <algorithm>

namespace eng {

void Input::EndFrame() {
  std::fill(std::begin(keyDown), std::end(keyDown), false);
  typed.clear();
}

core::Vec3 Camera::ScreenToWorld(core::Vec2 screen) const {
  const float ppu = PixelsPerUnit();
  // Negated so that NaN is refused along with zero and negative scales.
  if (!(ppu > 0)) return {};
  return {(screen.x - screenWidth / 2) / ppu, (screenHeight / 2 - screen.y) / ppu, 0};
}

core::Vec2 Camera::WorldToScreen(core::Vec3 world) const {
  const float ppu = PixelsPerUnit();
  return {screenWidth / 2 + world.x * ppu, screenHeight / 2 - world.y * ppu};
}

}  // namespace eng
