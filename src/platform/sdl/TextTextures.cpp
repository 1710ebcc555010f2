#include "platform/sdl/TextTextures.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace eng::sdl {

namespace {

// Coverage (alpha) of a rendered surface, placed at (ox, oy) in a w × h mask.
void CopyCoverage(SDL_Surface* rendered, std::vector<uint8_t>& mask, int w, int h, int ox, int oy) {
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!surface) return;
  for (int y = 0; y < surface->h && y + oy < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w && x + ox < w; ++x)
      mask[static_cast<size_t>(y + oy) * w + x + ox] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_FreeSurface(surface);
}

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text) {
  return font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
}

}  // namespace

size_t TextTextures::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  h = HashMix(h, (static_cast<size_t>(k.size) * 64 + static_cast<size_t>(k.rim)) * 2 + (k.bold ? 1 : 0));
  return HashMix(h, k.argb);
}

int TextTextures::OutlineWidth(int pixelSize) { return std::max(1, (pixelSize + 6) / 12); }
int TextTextures::HeavyOutlineWidth(int pixelSize) { return std::max(2, (pixelSize + 3) / 6); }

TextTextures::TextTextures(SDL_Renderer* renderer, Fonts& fonts, size_t byteBudget, size_t maxLines)
    : renderer_(renderer), fonts_(fonts), textures_(byteBudget), maxLines_(maxLines) {}

const TextTextures::Coverage* TextTextures::Rasterise(const Key& key) {
  const Key plain{key.text, key.size, key.bold, key.rim, 0};
  if (auto it = lineIndex_.find(plain); it != lineIndex_.end()) {
    lines_.splice(lines_.begin(), lines_, it->second);
    return &it->second->second;
  }
  SDL_Surface* fill = RenderLine(fonts_.Get(key.size, key.bold), key.text);
  if (!fill) return nullptr;
  Coverage c;
  const int rim = key.rim;
  SDL_Surface* outline = rim ? RenderLine(fonts_.Get(key.size, key.bold, rim), key.text) : nullptr;
  c.width = outline ? outline->w : fill->w;
  c.height = outline ? outline->h : fill->h;
  c.fill.assign(static_cast<size_t>(c.width) * c.height, 0);
  CopyCoverage(fill, c.fill, c.width, c.height, outline ? rim : 0, outline ? rim : 0);
  if (outline) {
    c.rim.assign(c.fill.size(), 0);
    CopyCoverage(outline, c.rim, c.width, c.height, 0, 0);
  }
  SDL_FreeSurface(fill);
  SDL_FreeSurface(outline);
  lines_.emplace_front(plain, std::move(c));
  lineIndex_.emplace(plain, lines_.begin());
  while (lines_.size() > maxLines_) {
    lineIndex_.erase(lines_.back().first);
    lines_.pop_back();
  }
  return &lines_.front().second;
}

const CachedTexture* TextTextures::Get(std::string_view line, int pixelSize, bool bold, uint32_t argb, int rim) {
  if (line.empty() || (argb >> 24) == 0) return nullptr;
  // One key reused for every look-up: its text keeps its buffer, so a hit costs no allocation.
  Key& key = lookup_;
  key.text.assign(line);
  key.size = std::max(1, pixelSize);
  key.bold = bold;
  key.rim = std::clamp(rim, 0, 63);
  key.argb = argb;
  if (const CachedTexture* hit = textures_.Find(key)) return hit;
  ++misses_;
  const Coverage* c = Rasterise(key);
  if (!c) return nullptr;
  // The colour fills the glyphs, a near-black rim lies under them. The glyphs take the colour's alpha;
  // the rim fades at half that pace, so a fading text keeps its dark edge (and stays readable over
  // bright art) until it is nearly gone.
  Pixels pixels{c->width, c->height, std::vector<uint32_t>(c->fill.size())};
  const float alpha = static_cast<float>(argb >> 24) / 255.0f;
  const float rimAlpha = std::min(1.0f, 2 * alpha);
  const float r = static_cast<float>((argb >> 16) & 0xff), g = static_cast<float>((argb >> 8) & 0xff),
              b = static_cast<float>(argb & 0xff);
  constexpr float kRim = 12;  // rim colour, a dark blue-black
  for (size_t i = 0; i < c->fill.size(); ++i) {
    const float fa = static_cast<float>(c->fill[i]) / 255.0f * alpha;
    const float ra = c->rim.empty() ? 0.0f : static_cast<float>(c->rim[i]) / 255.0f * rimAlpha * (1 - fa);
    const float a = fa + ra;
    if (a <= 0) continue;
    auto mix = [&](float fg) { return static_cast<uint32_t>((fg * fa + kRim * ra) / a + 0.5f); };
    const uint32_t outA = static_cast<uint32_t>(std::min(1.0f, a) * 255.0f + 0.5f);
    if (outA) pixels.argb[i] = (outA << 24) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
  }
  return &textures_.Insert(key, MakeTexture(renderer_, pixels, true));
}

}  // namespace eng::sdl
