/*
 * Provides the colour arithmetic and whole-image operations that the painters build on:
 * resampling, laying one picture over another and adding a glow. Composite walks destination
 * pixels, maps them back into the source picture and blends what Sample returns. AddHalo copies
 * the alpha channel out, blurs it with BoxBlur and slides the tinted result under the existing
 * pixels. Both change their target in place and rely on premultiplied values, so a halo belongs
 * after the shapes it surrounds.
 */
#include "platform/sdl/art/ArtImage.hpp"

#include <algorithm>
#include <cmath>

namespace eng::sdl::art {

// Bits above the low 24 are masked off. 0x1e4a8a gives 30/255, 74/255 and 138/255, about 0.12,
// 0.29 and 0.54.
Rgb Hex(uint32_t rrggbb) {
  return {static_cast<float>((rrggbb >> 16) & 0xff) / 255.0f, static_cast<float>((rrggbb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rrggbb & 0xff) / 255.0f};
}
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Lighten(Rgb c, float amount) { return Mix(c, Rgb{1, 1, 1}, amount); }

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

Rgba Image::Sample(float x, float y) const {
  // Puts pixel centres on whole numbers: x = 2.5 reads pixel 2 alone, x = 3.0 blends pixels 2 and
  // 3 evenly.
  const float fx = x - 0.5f, fy = y - 0.5f;
  // floor, not a plain cast, keeps tx and ty in 0..1 left of or above the first centre: fx = -0.5
  // must give -1, not 0.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return Rgba{};
    return At(px, py);
  };
  const Rgba a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
  auto mix = [&](const Rgba& p, const Rgba& q, float t) {
    return Rgba{lerp(p.r, q.r, t), lerp(p.g, q.g, t), lerp(p.b, q.b, t), lerp(p.a, q.a, t)};
  };
  return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

void Composite(Image& canvas, const Image& picture, const Placement& where) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  // Destination pixels per picture unit (picture units span the shorter edge).
  const float unit = std::min(w, h);
  const float cx = (where.x + 0.5f) * w, cy = (0.5f - where.y) * h;
  const float edge = where.size * unit;
  const float half = edge * 0.7072f;  // bounding radius of the rotated square
  const double radians = where.angle * 3.14159265358979 / 180.0;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  // Source pixels per destination pixel: a 192-pixel picture at size 0.62 on a 192-pixel canvas
  // has an edge of about 119, so each step covers about 1.61.
  const float scale = static_cast<float>(picture.width()) / edge;
  const int x0 = std::max(0, static_cast<int>(cx - half)), x1 = std::min(canvas.width(), static_cast<int>(cx + half) + 1);
  const int y0 = std::max(0, static_cast<int>(cy - half)), y1 = std::min(canvas.height(), static_cast<int>(cy + half) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Screen offset (y down) rotated back into the picture's frame.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float px = dx * c - dy * s, py = dx * s + dy * c;
      Rgba src = picture.Sample(px * scale + static_cast<float>(picture.width()) * 0.5f,
                                py * scale + static_cast<float>(picture.height()) * 0.5f);
      if (src.a <= 0) continue;
      // Premultiplied, so fading must scale the colour channels along with alpha.
      src = {src.r * where.alpha, src.g * where.alpha, src.b * where.alpha, src.a * where.alpha};
      canvas.At(x, y) = Over(src, canvas.At(x, y));
    }
}

namespace {

// Three box blurs approximate a Gaussian; runs on one channel.
void BoxBlur(std::vector<float>& v, int w, int h, int r) {
  std::vector<float> tmp(v.size());
  // in and out must be different buffers, because the sliding sum still reads in[i - r] after
  // out[i] is written.
  auto pass = [&](const std::vector<float>& in, std::vector<float>& out, bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
      auto idx = [&](int i) {
        // Positions past either end repeat the border value, so the window always holds 2r + 1
        // samples.
        i = std::clamp(i, 0, n - 1);
        return horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line;
      };
      float sum = 0;
      for (int i = -r; i <= r; ++i) sum += in[idx(i)];
      for (int i = 0; i < n; ++i) {
        out[idx(i)] = sum / static_cast<float>(2 * r + 1);
        sum += in[idx(i + r + 1)] - in[idx(i - r)];
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(v, tmp, true);
    pass(tmp, v, false);
  }
}

}  // namespace

void AddHalo(Image& image, float radius, Rgb color, float strength) {
  const int w = image.width(), h = image.height();
  std::vector<float> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = image.At(x, y).a;
  // At radius 0.05 on a 192-pixel image this is 9.6 / 1.7, cut to 5; very small radii still blur
  // by one pixel.
  const int r = std::max(1, static_cast<int>(radius * static_cast<float>(std::min(w, h)) / 1.7f));
  BoxBlur(alpha, w, h, r);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float glow = std::min(1.0f, alpha[static_cast<size_t>(y) * w + x] * strength);
      // The old pixel goes on top, so fully opaque pixels keep their colour.
      image.At(x, y) = Over(image.At(x, y), Paint(color, glow));
    }
}

}  // namespace eng::sdl::art
