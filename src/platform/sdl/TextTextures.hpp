#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/Fonts.hpp"
#include "platform/sdl/TextureLru.hpp"

struct SDL_Surface;

namespace eng::sdl {

// Rendered lines of text as textures, by (text, pixel size, weight, colour with alpha). The glyphs
// of a line are rasterised once in white; each colour and alpha is a cheap copy of that, so a
// fading text does not go back to the font for every step of its fade.
class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, Fonts& fonts, size_t byteBudget, size_t maxLines = 512);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // One line (no "\n") in 0xAARRGGBB; null for an empty line or a font failure.
  const CachedTexture* Get(std::string_view line, int pixelSize, bool bold, uint32_t argb);
  size_t Bytes() const { return textures_.Bytes(); }
  int misses() const { return misses_; }

 private:
  struct Key {
    std::string text;
    int size;
    bool bold;
    uint32_t argb;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  SDL_Surface* WhiteLine(const Key& key);

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  TextureLru<Key, KeyHash> textures_;
  // White rasterised lines, least recently used first out.
  size_t maxLines_;
  std::list<std::pair<Key, SDL_Surface*>> lines_;
  std::unordered_map<Key, std::list<std::pair<Key, SDL_Surface*>>::iterator, KeyHash> lineIndex_;
  int misses_ = 0;
};

}  // namespace eng::sdl
