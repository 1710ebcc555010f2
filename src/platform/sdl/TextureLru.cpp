#include "platform/sdl/TextureLru.hpp"

#include <SDL.h>

#include <algorithm>

namespace eng::sdl {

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
  made.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
  if (!made.texture) {
    r = {};
    return made;
  }
  SDL_UpdateTexture(made.texture, nullptr, pixels.argb.data() + static_cast<size_t>(r.y) * pixels.width + r.x,
                    pixels.width * 4);
  bool opaque = true;
  for (int y = r.y; y < r.y + r.h && opaque; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (alpha(x, y) != 0xff) {
        opaque = false;
        break;
      }
  SDL_SetTextureBlendMode(made.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return made;
}

void DestroyTexture(SDL_Texture* texture) {
  if (texture) SDL_DestroyTexture(texture);
}

}  // namespace eng::sdl
