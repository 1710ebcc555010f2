#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/Fonts.hpp"
#include "platform/sdl/TextureLru.hpp"

namespace eng::sdl {

// Rendered lines of text as textures, by (text, pixel size, weight, outline, colour with alpha). The
// glyphs of a line are rasterised once as coverage; each colour and alpha is a cheap copy of that,
// so a fading text does not go back to the font for every step of its fade. An outlined line (for
// texts over the busy world) has a dark rim round its glyphs, `rim` pixels wide.
class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, Fonts& fonts, size_t byteBudget, size_t maxLines = 512);
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // One line (no "\n") in 0xAARRGGBB; null for an empty line or a font failure.
  const CachedTexture* Get(std::string_view line, int pixelSize, bool bold, uint32_t argb, int rim = 0);
  // The rim of an outlined label, about a twelfth of its size; a line grows by its rim on each side.
  static int OutlineWidth(int pixelSize);
  // The heavier rim of floating world texts, about a sixth of their size: they cross explosions.
  static int HeavyOutlineWidth(int pixelSize);
  size_t Bytes() const { return textures_.Bytes(); }
  void EndFrame(uint64_t keepFrames) { textures_.EndFrame(keepFrames); }
  int misses() const { return misses_; }

 private:
  struct Key {
    std::string text;
    int size;
    bool bold;
    int rim;
    uint32_t argb;
    bool operator==(const Key&) const = default;
  };
  // A rasterised line: glyph coverage, and the outline's coverage when outlined.
  struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> fill, rim;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  const Coverage* Rasterise(const Key& key);

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  TextureLru<Key, KeyHash> textures_;
  // Rasterised lines, least recently used first out.
  size_t maxLines_;
  std::list<std::pair<Key, Coverage>> lines_;
  std::unordered_map<Key, std::list<std::pair<Key, Coverage>>::iterator, KeyHash> lineIndex_;
  int misses_ = 0;
  Key lookup_;
};

}  // namespace eng::sdl
