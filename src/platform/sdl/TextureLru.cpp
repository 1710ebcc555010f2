#include "platform/sdl/TextureLru.hpp"

#include <SDL.h>

#include <algorithm>

namespace eng::sdl {

namespace {

// The format an opaque texture copies into the renderer's target with a plain memory copy: the
// window's own surface format for a software renderer of a window (an X11 window is RGB888: an
// ARGB8888 texture would be converted pixel by pixel on every copy), else ARGB8888.
Uint32 OpaqueFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0)
    return static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  // The bytes of ARGB8888 with full alpha are the bytes of these formats.
  if (surface && (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888))
    return surface->format->format;
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

CachedTexture MakeTexture(SDL_Renderer* renderer, const Pixels& pixels, bool trim) {
  CachedTexture made;
  made.width = pixels.width;
  made.height = pixels.height;
  CachedTexture::Rect& r = made.stored;
  r = {0, 0, pixels.width, pixels.height};
  const auto alpha = [&](int x, int y) { return pixels.argb[static_cast<size_t>(y) * pixels.width + x] >> 24; };
  if (trim) {
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x)
        if (alpha(x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right < 0) {
      r = {};
      return made;
    }
    r = {left, top, right - left + 1, bottom - top + 1};
  }
  if (r.w < 1 || r.h < 1) return made;
  bool opaque = true;
  for (int y = r.y; y < r.y + r.h && opaque; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (alpha(x, y) != 0xff) {
        opaque = false;
        break;
      }
  const Uint32 format = opaque ? OpaqueFormat(renderer) : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  made.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
  if (!made.texture) {
    r = {};
    return made;
  }
  SDL_UpdateTexture(made.texture, nullptr, pixels.argb.data() + static_cast<size_t>(r.y) * pixels.width + r.x,
                    pixels.width * 4);
  SDL_SetTextureBlendMode(made.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return made;
}

void DestroyTexture(SDL_Texture* texture) {
  if (texture) SDL_DestroyTexture(texture);
}

}  // namespace eng::sdl
