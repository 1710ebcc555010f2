/*
 * Turns a sprite key into pixels and keeps the resulting textures in a least-recently-used cache.
 * Callers first round sizes and angles with the snapping functions, so that nearly equal sprites
 * share a key. On a miss, Get has BakeSprite draw the art or a plain rounded rectangle, cuts the
 * radial fill if asked, and uploads the result. The turn in a key is a step number whose meaning
 * depends on the key's width and height, so both sides must go through TurnSteps with the same
 * size.
 */
#include "platform/sdl/SpriteTextures.hpp"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

size_t SpriteKeyHash::operator()(const SpriteKey& k) const {
  // The offset keeps the special negative ids non-negative: kPlainRect becomes 1. Every field
  // compared by equality is mixed in, and the shifts keep packed fields from overlapping.
  size_t h = static_cast<size_t>(k.art + 3);
  h = HashMix(h, (static_cast<size_t>(k.width) << 16) | k.height);
  h = HashMix(h, (static_cast<size_t>(k.turn) << 16) | k.radius);
  h = HashMix(h, k.tint);
  return HashMix(h, (static_cast<size_t>(k.flags) << 8) | k.fill);
}

namespace {

int Snap(float pixels, float exactUpTo, float step) {
  if (pixels <= exactUpTo) return std::max(1, static_cast<int>(std::lround(pixels)));
  // Finds the nearest rung on a logarithmic scale, so the error stays proportional to the size.
  // For SnapSize(100), 38.5 steps round to 39 and give 101.
  const double steps = std::round(std::log(pixels / exactUpTo) / std::log(step));
  // The cap matches the 16-bit width and height of a key.
  return std::min(65535, static_cast<int>(std::lround(exactUpTo * std::pow(step, steps))));
}

}  // namespace

int SnapSize(float pixels) { return Snap(pixels, 32, 1.03f); }
int SnapTurningSize(float pixels) { return Snap(pixels, 16, 1.08f); }

int TurnSteps(int width, int height) {
  const int edge = std::max(width, height);
  if (edge <= 48) return 32;
  if (edge <= 96) return 48;
  // The number of 1.5-pixel moves around the rim. An edge of 100 gives 209, rounded to 208;
  // multiples of 8 let every eighth of a turn fall exactly on a step.
  const float rim = 3.14159265f * static_cast<float>(edge) / 1.5f;
  return std::clamp(static_cast<int>(std::lround(rim / 8)) * 8, 64, 720);
}

uint16_t TurnStepOf(float degrees, int width, int height) {
  const int steps = TurnSteps(width, height);
  // Subtracting the floor brings any angle into one turn: -90 degrees becomes 0.75, step 24 of 32.
  const float turns = degrees / 360.0f - std::floor(degrees / 360.0f);
  // Angles just short of a full turn round up to `steps`; the remainder folds them back to 0, the
  // upright picture.
  return static_cast<uint16_t>(static_cast<int>(std::lround(turns * static_cast<float>(steps))) % steps);
}

void ApplyRadialFill(Pixels& pixels, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  // A full fill must leave early, or the soft edge would thin the pixels just left of twelve
  // o'clock.
  if (amount >= 1) return;
  const float cx = static_cast<float>(pixels.width) * 0.5f, cy = static_cast<float>(pixels.height) * 0.5f;
  const float sweep = amount * 2 * 3.14159265f;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      // Clockwise from straight up, 0..2π.
      float a = std::atan2(dx, -dy);
      if (a < 0) a += 2 * 3.14159265f;
      // A soft edge one pixel wide along the sweep's end.
      const float r = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
      // Multiplying the angle by the radius gives a distance in pixels along the arc, so the edge
      // is equally soft near the centre and at the rim. A pixel right on the edge keeps half its
      // alpha.
      const float keep = std::clamp((sweep - a) * r + 0.5f, 0.0f, 1.0f);
      uint32_t& p = pixels.argb[static_cast<size_t>(y) * pixels.width + x];
      const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(p >> 24) * keep + 0.5f);
      p = alpha == 0 ? 0 : (p & 0x00ffffffu) | (alpha << 24);
    }
}

Pixels RoundedRect(int width, int height, float radius, uint32_t argb) {
  Pixels out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const float hw = static_cast<float>(width) * 0.5f, hh = static_cast<float>(height) * 0.5f;
  // A radius beyond half the shorter side would make the corners overlap; at that limit the ends
  // are half circles.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  const float alpha = static_cast<float>(argb >> 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float qx = std::fabs(static_cast<float>(x) + 0.5f - hw) - hw + radius;
      const float qy = std::fabs(static_cast<float>(y) + 0.5f - hh) - hh + radius;
      const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      // Signed distance to the outline, negative inside. Pixels along a straight side have their
      // centres at -0.5 and so get full cover; only the corners are softened.
      const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      const uint32_t a = static_cast<uint32_t>(alpha * cover + 0.5f);
      if (a) out.argb[static_cast<size_t>(y) * width + x] = (argb & 0x00ffffffu) | (a << 24);
    }
  return out;
}

Pixels BakeSprite(const ArtCatalog& art, const SpriteKey& key) {
  Pixels pixels;
  if (key.art == kPlainRect) {
    pixels = RoundedRect(key.width, key.height, key.radius, key.tint);
  } else {
    ArtRequest request;
    request.art = key.art;
    request.width = key.width;
    request.height = key.height;
    // Undoes TurnStepOf: step 8 of 32 is 90 degrees.
    request.angle = key.turn == 0 ? 0 : static_cast<float>(key.turn) * 360.0f / static_cast<float>(TurnSteps(key.width, key.height));
    request.flipX = key.flags & SpriteKey::kFlipX;
    request.flipY = key.flags & SpriteKey::kFlipY;
    request.tint = key.tint;
    pixels = art.Draw(request);
  }
  // Applied after turning and flipping, so the sweep starts at the top of the drawn picture
  // whatever its angle. A fill of 255 leaves it untouched.
  if (key.flags & SpriteKey::kRadial) ApplyRadialFill(pixels, static_cast<float>(key.fill) / 255.0f);
  return pixels;
}

// The renderer and the catalogue are only borrowed and must outlive this object, whose cache
// destroys its textures at the end.
SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const ArtCatalog& art, size_t byteBudget)
    : renderer_(renderer), art_(art), cache_(byteBudget) {}

// The reference points into the cache, so use it before another Get or EndFrame, which may drop
// the entry. Its texture can be null, for instance for a fully clear picture; that result is
// cached too and not baked again while it stays.
const CachedTexture& SpriteTextures::Get(const SpriteKey& key) {
  if (const CachedTexture* hit = cache_.Find(key)) return *hit;
  ++misses_;
  const Pixels pixels = BakeSprite(art_, key);
  // Linear fills cut the whole picture by its full size: those stay whole.
  return cache_.Insert(key, MakeTexture(renderer_, pixels, (key.flags & SpriteKey::kWhole) == 0));
}

}  // namespace eng::sdl
