#pragma once
#include <cstdint>

#include "platform/sdl/ArtCatalog.hpp"
#include "platform/sdl/TextureLru.hpp"

namespace eng::sdl {

// What a picture texture was made for: the picture, its drawn size, turn and tint, and for
// interface images the radial fill (and the corner radius of plain rectangles, art kPlainRect).
struct SpriteKey {
  int art = -1;
  uint16_t width = 0, height = 0;
  uint16_t turn = 0;       // step of the turn (0: upright)
  uint16_t radius = 0;     // plain rectangles: corner radius in pixels
  uint32_t tint = 0;       // 0xAARRGGBB
  uint8_t flags = 0;       // kFlipX | kFlipY | kRadial | kWhole
  uint8_t fill = 0;        // radial fill, 0..255
  bool operator==(const SpriteKey&) const = default;
  static constexpr uint8_t kFlipX = 1, kFlipY = 2, kRadial = 4;
  static constexpr uint8_t kWhole = 8;  // the texture keeps the clear pixels around the picture
};
struct SpriteKeyHash {
  size_t operator()(const SpriteKey& k) const;
};

inline constexpr int kPlainRect = -2;

// Drawn sizes snap to a ladder (exact up to 32 pixels, then 3 % steps) so that a moving sprite
// reuses its texture instead of making one a frame. Turning sprites snap coarser (exact up to 16
// pixels, then 8 % steps: a meteor a few per cent off its size is not seen) and turn in steps — 32
// up to 48 pixels, 48 up to 96, above that enough for a step to move the rim about 1.5 pixels — so
// that a field of spinning rocks shares a bounded set of textures.
int SnapSize(float pixels);
int SnapTurningSize(float pixels);
int TurnSteps(int width, int height);
// The turn step nearest an angle (degrees, any sign) for a sprite of that size.
uint16_t TurnStepOf(float degrees, int width, int height);

// The baked pixels of a key (the cache calls it on a miss; tests call it directly).
Pixels BakeSprite(const ArtCatalog& art, const SpriteKey& key);
// Keeps the part of a picture that a clockwise sweep from twelve o'clock covers at `amount` (0..1).
void ApplyRadialFill(Pixels& pixels, float amount);
Pixels RoundedRect(int width, int height, float radius, uint32_t argb);

class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, const ArtCatalog& art, size_t byteBudget);
  const CachedTexture& Get(const SpriteKey& key);
  bool Contains(const SpriteKey& key) { return cache_.Find(key) != nullptr; }
  size_t Bytes() const { return cache_.Bytes(); }
  int misses() const { return misses_; }
  void EndFrame(uint64_t keepFrames) { cache_.EndFrame(keepFrames); }

 private:
  SDL_Renderer* renderer_;
  const ArtCatalog& art_;
  TextureLru<SpriteKey, SpriteKeyHash> cache_;
  int misses_ = 0;
};

}  // namespace eng::sdl
