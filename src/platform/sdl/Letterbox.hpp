#pragma once
#include "core/Vec3.hpp"

namespace eng::sdl {

// The portrait canvas (540 × 960 reference pixels) fitted into an output of any size, keeping its
// aspect: the largest centred rectangle, bars on the sides or above and below.
struct Viewport {
  int x = 0, y = 0, width = 540, height = 960;
  float scale = 1;  // output pixels per reference pixel
};

inline constexpr float kCanvasWidth = 540;
inline constexpr float kCanvasHeight = 960;

Viewport FitCanvas(int outputWidth, int outputHeight, float canvasWidth = kCanvasWidth,
                   float canvasHeight = kCanvasHeight);

// Output pixel → canvas reference pixel (may lie outside the canvas, in a bar).
core::Vec2 OutputToCanvas(const Viewport& viewport, float x, float y);
bool InsideCanvas(core::Vec2 canvas, float canvasWidth = kCanvasWidth, float canvasHeight = kCanvasHeight);

}  // namespace eng::sdl
