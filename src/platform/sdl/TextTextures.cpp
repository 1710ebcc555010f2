#include "platform/sdl/TextTextures.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

namespace eng::sdl {

size_t TextTextures::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  h = HashMix(h, static_cast<size_t>(k.size) * 2 + (k.bold ? 1 : 0));
  return HashMix(h, k.argb);
}

TextTextures::TextTextures(SDL_Renderer* renderer, Fonts& fonts, size_t byteBudget, size_t maxLines)
    : renderer_(renderer), fonts_(fonts), textures_(byteBudget), maxLines_(maxLines) {}

TextTextures::~TextTextures() {
  for (auto& [key, surface] : lines_) SDL_FreeSurface(surface);
}

SDL_Surface* TextTextures::WhiteLine(const Key& key) {
  const Key white{key.text, key.size, key.bold, 0};
  if (auto it = lineIndex_.find(white); it != lineIndex_.end()) {
    lines_.splice(lines_.begin(), lines_, it->second);
    return it->second->second;
  }
  TTF_Font* font = fonts_.Get(key.size, key.bold);
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return nullptr;
  lines_.emplace_front(white, surface);
  lineIndex_.emplace(white, lines_.begin());
  while (lines_.size() > maxLines_) {
    SDL_FreeSurface(lines_.back().second);
    lineIndex_.erase(lines_.back().first);
    lines_.pop_back();
  }
  return surface;
}

const CachedTexture* TextTextures::Get(std::string_view line, int pixelSize, bool bold, uint32_t argb) {
  if (line.empty() || (argb >> 24) == 0) return nullptr;
  Key key{std::string(line), std::max(1, pixelSize), bold, argb};
  if (const CachedTexture* hit = textures_.Find(key)) return hit;
  ++misses_;
  SDL_Surface* white = WhiteLine(key);
  if (!white) return nullptr;
  // The colour replaces white; the glyph coverage scales by the colour's alpha.
  Pixels pixels{white->w, white->h, std::vector<uint32_t>(static_cast<size_t>(white->w) * white->h)};
  const uint32_t alpha = argb >> 24, rgb = argb & 0x00ffffffu;
  for (int y = 0; y < white->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(white->pixels) + y * white->pitch);
    for (int x = 0; x < white->w; ++x) {
      const uint32_t a = ((row[x] >> 24) * alpha + 127) / 255;
      pixels.argb[static_cast<size_t>(y) * white->w + x] = a ? (a << 24) | rgb : 0;
    }
  }
  return &textures_.Insert(key, CachedTexture{MakeTexture(renderer_, pixels), pixels.width, pixels.height});
}

}  // namespace eng::sdl
