#pragma once
#include <cmath>

#include "platform/sdl/art/ArtImage.hpp"
#include "platform/sdl/art/ArtMath.hpp"

namespace eng::sdl::art {

// Hard-surface parts (hulls, buttons, icons): a shape given by its signed distance, raised with a
// rounded bevel and lit from the upper left like the rocks.
struct Material {
  float bevel = 0.05f;    // width of the rounded edge, picture units
  float shine = 0.35f;    // specular strength
  float ambient = 0.38f;
  float outline = 0.35f;  // darkening of the outer edge (0: none)
};

struct Lit {
  float light;     // diffuse + ambient, about 0..1.2
  float specular;  // 0..1
};

// Light at a point whose distance to the edge is d (negative inside) and outward gradient g.
inline Lit LightBevel(float d, V2 g, const Material& m) {
  const float s = Clamp01(-d / m.bevel);
  const float rise = std::max(0.08f, std::sqrt(std::max(0.0f, 1 - (1 - s) * (1 - s))));
  const float tilt = std::min(5.0f, (1 - s) / rise);
  float nx = g.x * tilt, ny = g.y * tilt, nz = 1;
  const float inv = 1 / std::sqrt(nx * nx + ny * ny + nz * nz);
  nx *= inv;
  ny *= inv;
  nz *= inv;
  constexpr float lx = -0.5f, ly = 0.64f, lz = 0.58f;
  const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
  constexpr float hx = lx, hy = ly, hz = lz + 1;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  const float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 30.0f);
  return {m.ambient + (1 - m.ambient) * diffuse, specular * m.shine};
}

// Lays the embossed shape `sd` over the image; `color(p)` gives its unlit colour at p.
template <class Sd, class ColorAt>
void Emboss(Image& image, Sd&& sd, ColorAt&& color, const Material& m = {}) {
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float d = sd(p);
    if (d > px.pixel) return Rgba{};
    const float e = px.pixel * 0.75f;
    V2 g{sd(V2{p.x + e, p.y}) - sd(V2{p.x - e, p.y}), sd(V2{p.x, p.y + e}) - sd(V2{p.x, p.y - e})};
    const float gl = Length(g);
    g = gl > 1e-6f ? g * (1 / gl) : V2{};
    const Lit lit = LightBevel(d, g, m);
    Rgb c = Scale(color(p), lit.light);
    c = Lighten(c, Clamp01(lit.specular));
    c = Scale(c, 1 - m.outline * (1 - Smooth(0.0f, 2.2f * px.pixel, -d)));
    return Paint(c, Cover(d, px.pixel));
  });
}

template <class Sd>
void Emboss(Image& image, Sd&& sd, Rgb color, const Material& m = {}) {
  Emboss(image, sd, [color](V2) { return color; }, m);
}

// A soft round light (premultiplied glow that fades out at `radius`).
inline Rgba GlowAt(V2 p, V2 c, float radius, Rgb color, float strength = 1) {
  const float d = Length(p - c) / radius;
  if (d >= 1) return {};
  const float k = (1 - d) * (1 - d) * strength;
  return Paint(Lighten(color, Smooth(0.6f, 1.0f, 1 - d) * 0.7f), Clamp01(k));
}

// Lays glass (a domed canopy) with a bright reflection streak.
template <class Sd>
void Glass(Image& image, Sd&& sd, Rgb tint, V2 center, float size) {
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float d = sd(p);
    if (d > px.pixel) return Rgba{};
    const V2 q = (p - center) * (1 / size);
    Rgb c = Mix(Scale(tint, 0.35f), Lighten(tint, 0.25f), Clamp01(0.5f - q.y * 0.6f + q.x * 0.2f));
    const float streak = Smooth(0.25f, 0.0f, std::fabs(q.x + q.y * 0.5f + 0.35f)) * Smooth(0.9f, 0.2f, Length(q));
    c = Lighten(c, streak * 0.75f);
    c = Scale(c, 0.6f + 0.4f * Smooth(0.0f, 2.5f * px.pixel, -d));
    return Paint(c, Cover(d, px.pixel));
  });
}

}  // namespace eng::sdl::art
