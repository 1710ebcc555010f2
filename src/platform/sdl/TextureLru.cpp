#include "platform/sdl/TextureLru.hpp"

#include <SDL.h>

namespace eng::sdl {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Pixels& pixels) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.argb.data(), pixels.width * 4);
  bool opaque = true;
  for (uint32_t p : pixels.argb)
    if ((p >> 24) != 0xff) {
      opaque = false;
      break;
    }
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

void DestroyTexture(SDL_Texture* texture) {
  if (texture) SDL_DestroyTexture(texture);
}

}  // namespace eng::sdl
