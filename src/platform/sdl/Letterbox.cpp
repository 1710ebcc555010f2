/*
 * Fits the canvas into the output as the largest centred rectangle and maps output pixels back;
 * points in the bars come out beyond the canvas bounds.
 */
#include "platform/sdl/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

Viewport FitCanvas(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
  Viewport v;
  const float w = static_cast<float>(std::max(1, outputWidth)), h = static_cast<float>(std::max(1, outputHeight));
  // The tighter side decides: a 540 by 960 canvas in 1920 by 1080 scales by 1.125 to 608 by 1080,
  // with x = 656.
  v.scale = std::min(w / canvasWidth, h / canvasHeight);
  v.width = std::max(1, static_cast<int>(std::lround(canvasWidth * v.scale)));
  v.height = std::max(1, static_cast<int>(std::lround(canvasHeight * v.scale)));
  v.x = (std::max(1, outputWidth) - v.width) / 2;
  v.y = (std::max(1, outputHeight) - v.height) / 2;
  return v;
}

core::Vec2 OutputToCanvas(const Viewport& viewport, float x, float y) {
  return {(x - static_cast<float>(viewport.x)) / viewport.scale, (y - static_cast<float>(viewport.y)) / viewport.scale};
}

bool InsideCanvas(core::Vec2 canvas, float canvasWidth, float canvasHeight) {
  return canvas.x >= 0 && canvas.y >= 0 && canvas.x < canvasWidth && canvas.y < canvasHeight;
}

}  // namespace eng::sdl
