#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::sdl::art {

// A colour with straight channels in 0..1.
struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb Hex(uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);
Rgb Lighten(Rgb c, float amount);  // toward white

// A premultiplied colour: painting works in premultiplied space so that layering and resampling keep
// soft edges without dark fringes.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};
inline Rgba Paint(Rgb c, float alpha) { return {c.r * alpha, c.g * alpha, c.b * alpha, alpha}; }
inline Rgba Over(Rgba top, Rgba under) {
  const float k = 1 - top.a;
  return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

// A picture being painted: premultiplied float pixels, row-major from the top-left.
class Image {
 public:
  Image() = default;
  Image(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Bilinear read at a pixel-space position (pixel centres at +0.5); transparent outside.
  Rgba Sample(float x, float y) const;
  const std::vector<Rgba>& pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

// Picture coordinates of a pixel: the picture spans x, y in [-0.5, 0.5] (y up), whatever the image's
// aspect; `pixel` is the size of one pixel in picture units along the shorter edge (the width of
// anti-aliased edges).
struct PixelPos {
  float x, y;
  float pixel;
};

// Paints `shade` over every pixel: shade(pos) returns the premultiplied colour to lay over the pixel.
template <class Shade>
void PaintOver(Image& image, Shade&& shade) {
  const int w = image.width(), h = image.height();
  const float pixel = 1.0f / static_cast<float>(w < h ? w : h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const PixelPos pos{(static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f,
                         0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h), pixel};
      image.At(x, y) = Over(shade(pos), image.At(x, y));
    }
}

// Where a picture lands inside another: its centre in picture coordinates of the destination, its edge
// length (destination units) and a rotation (degrees, anticlockwise).
struct Placement {
  float x = 0, y = 0;
  float size = 1;
  float angle = 0;
  float alpha = 1;
};
// Lays a square `picture` over `canvas` at the placement, bilinear.
void Composite(Image& canvas, const Image& picture, const Placement& where);

// A soft halo: the image's coverage blurred by `radius` (fraction of the shorter edge), coloured, laid
// under the picture.
void AddHalo(Image& image, float radius, Rgb color, float strength);

}  // namespace eng::sdl::art
