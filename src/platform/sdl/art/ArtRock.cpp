/*
 * Paints a lit, cratered rock from a RockStyle onto a transparent square image. PaintRock places
 * the craters, tabulates the outline and samples a height for every pixel, then a second pass
 * derives normals from neighbouring heights and shades the stone. Surface features change colour,
 * metal or glow during that pass, while crystals are painted over the finished rock. Randomness
 * comes from the style's seed, so one style keeps its shape and details at different sizes.
 */
#include "platform/sdl/art/ArtRock.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/sdl/art/ArtMath.hpp"

namespace eng::sdl::art {

namespace {

struct Crater {
  V2 center;
  float radius;
};

std::vector<Crater> PlaceCraters(const RockStyle& style) {
  Dice dice(style.seed * 7919u + 3u);
  std::vector<Crater> craters;
  // Eight tries per wanted crater bound the loop, so a crowded rock may end up with fewer than
  // asked for.
  for (int tries = 0; tries < style.craters * 8 && static_cast<int>(craters.size()) < style.craters; ++tries) {
    // The square root spreads centres evenly over the area; without it they would crowd the
    // middle. They stay within 0.72 of the radius, away from the outline.
    const float a = dice.Range(0, 2 * kPi), d = std::sqrt(dice.Unit()) * style.radius * 0.72f;
    const float r = style.craterSize * dice.Range(0.45f, 1.25f);
    const V2 c{std::cos(a) * d * style.elongation, std::sin(a) * d};
    // A candidate is dropped when it comes closer than 80 percent of the two radii added together,
    // so slight overlaps are allowed.
    bool clear = true;
    for (const Crater& other : craters)
      if (Length(other.center - c) < (other.radius + r) * 0.8f) clear = false;
    if (clear) craters.push_back({c, r});
  }
  return craters;
}

// Outline radius in the rock's own (unstretched) frame; `octaves` 1 gives the smooth body the lighting
// follows, more give the jagged silhouette.
float Outline(const RockStyle& style, float angle, int octaves = 4) {
  return style.radius * (1 + style.lumpiness * RingNoise(angle, style.lumpFrequency, octaves, style.seed));
}

// The outline depends on the angle only: a table read with interpolation instead of noise per pixel.
class OutlineTable {
 public:
  // Index 0 is angle -pi and index 720 is +pi, the range atan2 returns. The extra last entry lets
  // Read always use i + 1.
  explicit OutlineTable(const RockStyle& style) {
    for (int i = 0; i <= kSteps; ++i) {
      const float a = static_cast<float>(i) / kSteps * 2 * kPi - kPi;
      edge_[static_cast<size_t>(i)] = Outline(style, a);
      // The body is 6 percent larger than the smooth outline, so the dome has not quite fallen to
      // zero at the average edge.
      body_[static_cast<size_t>(i)] = Outline(style, a, 1) * 1.06f;
    }
  }
  float Edge(float angle) const { return Read(edge_, angle); }
  float Body(float angle) const { return Read(body_, angle); }

 private:
  static constexpr int kSteps = 720;
  static float Read(const std::array<float, kSteps + 1>& t, float angle) {
    // Entries are half a degree apart: angle 0 gives 360. At exactly +pi the index is held at 719
    // and the fraction becomes 1, which reads entry 720.
    const float f = (angle + kPi) / (2 * kPi) * kSteps;
    const int i = std::clamp(static_cast<int>(f), 0, kSteps - 1);
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * (f - static_cast<float>(i));
  }
  std::array<float, kSteps + 1> edge_{}, body_{};
};

struct RockSample {
  float inside = 1;   // signed distance to the outline, negative inside (picture units)
  float height = 0;   // surface height for the lighting
  float crater = 0;   // 0..1 depth inside a crater floor
  float rim = 0;      // 0..1 on a crater rim
};

RockSample SampleRock(const RockStyle& style, const OutlineTable& outline, const std::vector<Crater>& craters, V2 p) {
  // Undoes the horizontal stretch, because the outline table is in the unstretched frame. Craters
  // and bumps below use p, so they are not stretched.
  const V2 q{p.x / style.elongation, p.y};
  const float r = Length(q), angle = std::atan2(q.y, q.x);
  const float edge = outline.Edge(angle);
  const float body = outline.Body(angle);
  RockSample s;
  // For a rock squeezed in x, a step in q is longer than in the picture; scaling by the elongation
  // avoids overstating the distance.
  s.inside = (r - edge) * std::min(1.0f, style.elongation);
  if (s.inside > style.radius * 0.1f) return s;  // well outside: nothing to light
  const float t = std::min(1.0f, r / body);
  // The dome follows the smooth body; the jagged rim only bevels the last stretch before the edge.
  const float bevel = Smooth(0.0f, style.radius * 0.22f, -s.inside);
  // Scaled by the mean radius, not the local one: the height at the centre must not depend on the angle.
  const float dome = std::sqrt(std::max(0.0f, 1 - t * t)) * style.radius * (0.55f + 0.45f * bevel);
  const float bumps = style.roughness * 0.018f * Fbm(p.x * 9 + 3, p.y * 9 + 5, 4, style.seed + 11);
  float h = dome + bumps;
  for (const Crater& c : craters) {
    const float d = Length(p - c.center) / c.radius;
    if (d > 1.7f) continue;  // the rim's bump has faded out
    if (d < 1) {
      // A parabolic bowl: 1 at the centre, 0 at the crater's edge, with the floor sunk by 0.55 of
      // its radius.
      const float bowl = 1 - d * d;
      h -= bowl * c.radius * 0.55f;
      s.crater = std::max(s.crater, bowl);
    }
    // A narrow ridge centred on d = 1. At the 1.7 cutoff it is down to about 0.00002, so stopping
    // there leaves no visible step.
    const float rim = std::exp(-((d - 1) * (d - 1)) / 0.045f);
    h += rim * c.radius * 0.18f;
    // Heights of overlapping craters add up, but the colour masks take the maximum and so stay
    // within 0..1.
    s.rim = std::max(s.rim, rim);
  }
  s.height = h;
  return s;
}

}  // namespace

Image PaintRock(const RockStyle& style, int size) {
  Image image(size, size);
  const std::vector<Crater> craters = PlaceCraters(style);
  const OutlineTable outline(style);
  const float pixel = 1.0f / static_cast<float>(size);
  // The grid must be complete before shading starts, since each normal reads the pixels on all
  // four sides.
  std::vector<RockSample> grid(static_cast<size_t>(size) * size);
  auto pos = [&](int x, int y) {
    return V2{(static_cast<float>(x) + 0.5f) * pixel - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * pixel};
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) grid[static_cast<size_t>(y) * size + x] = SampleRock(style, outline, craters, pos(x, y));

  // Already about unit length (the squares add up to 1.0005), so the diffuse term needs no
  // normalising.
  const float lx = -0.55f, ly = 0.62f, lz = 0.56f;  // towards the light
  auto heightAt = [&](int x, int y) {
    // At the image border the pixel itself stands in for the missing neighbour.
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    return grid[static_cast<size_t>(y) * size + x].height;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const RockSample& s = grid[static_cast<size_t>(y) * size + x];
      const float cover = Cover(s.inside, pixel * 1.2f);
      if (cover <= 0) continue;
      const V2 p = pos(x, y);
      // Surface normal from the height field.
      const float dx = (heightAt(x + 1, y) - heightAt(x - 1, y)) / (2 * pixel);
      // Negated because rows count downwards while picture y points up.
      const float dy = -(heightAt(x, y + 1) - heightAt(x, y - 1)) / (2 * pixel);
      const float nl = 1 / std::sqrt(dx * dx + dy * dy + 1);
      const float nx = -dx * nl, ny = -dy * nl, nz = nl;
      const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);

      // Stone colour: large blotches and fine grain.
      const float blotch = Fbm(p.x * 3.2f + 40, p.y * 3.2f, 4, style.seed + 23) * 0.5f + 0.5f;
      const float grain = Fbm(p.x * 22, p.y * 22, 2, style.seed + 29) * 0.5f + 0.5f;
      // The two ramps meet at the mid colour when blotch is 0.5, so there is no visible boundary
      // between them.
      Rgb albedo = blotch < 0.5f ? Mix(style.dark, style.mid, Smooth(0.15f, 0.5f, blotch))
                                 : Mix(style.mid, style.light, Smooth(0.5f, 0.9f, blotch));
      albedo = Scale(albedo, 0.85f + 0.3f * grain);
      albedo = Mix(albedo, style.dark, s.crater * 0.45f);
      albedo = Mix(albedo, style.light, s.rim * 0.25f);

      float metal = 0;
      Rgb emit{};
      const bool lined = style.feature == RockFeature::GlowCracks || style.feature == RockFeature::Veins;
      // Lines follow the places where the noise crosses zero, so a small absolute value means
      // close to a line. Other features skip the noise and get 1, far from any line.
      const float line = lined ? std::fabs(Fbm(p.x * 4.2f + 9, p.y * 4.2f + 2, 4, style.seed + 37)) : 1.0f;
      switch (style.feature) {
        case RockFeature::None: break;
        case RockFeature::GlowCracks: {
          // The bright core is full below 0.01 and gone at 0.045; the fainter glow around it
          // reaches out to 0.16.
          const float core = Smooth(0.045f, 0.01f, line) * style.featureAmount;
          const float glow = Smooth(0.16f, 0.0f, line) * 0.45f * style.featureAmount;
          albedo = Mix(albedo, style.dark, glow);
          emit = Scale(style.accent, core + glow * 0.6f);
          break;
        }
        case RockFeature::Veins: {
          // metal is used again in the highlight below, so veins shine more than the stone around
          // them.
          metal = Smooth(0.05f, 0.015f, line) * style.featureAmount;
          albedo = Mix(albedo, style.accent, metal);
          break;
        }
        case RockFeature::Spots: {
          const float spot = Smooth(0.25f, 0.4f, Fbm(p.x * 7, p.y * 7, 3, style.seed + 41));
          albedo = Mix(albedo, style.accent, spot * 0.75f * style.featureAmount);
          break;
        }
        case RockFeature::Frost: {
          // Frost follows the diffuse light, so it gathers on slopes facing the light and leaves
          // the shadow side bare.
          const float lit = Smooth(0.2f, 0.9f, diffuse) * (0.6f + 0.4f * grain);
          albedo = Mix(albedo, style.accent, lit * 0.7f * style.featureAmount);
          break;
        }
        case RockFeature::Crystals: break;  // drawn as shards below
      }

      const float rimShade = 0.72f + 0.28f * Smooth(0.0f, 0.25f, -s.inside / style.radius);
      float light = (0.26f + 0.9f * diffuse) * rimShade;
      // Bounce light from the opposite side keeps the shadow side readable against space.
      light += 0.12f * Smooth(0.55f, 1.0f, std::max(0.0f, -(nx * lx + ny * ly)));
      Rgb color = Scale(albedo, light);
      // Half-vector highlight for shiny stone and metal seams.
      const float hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
      const float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 24.0f);
      color = Lighten(color, Clamp01(specular * (style.shine + metal * 0.9f)));
      // The glow is added after lighting, so cracks stay bright in shadow. The sum can pass 1 and
      // is capped next.
      color = {color.r + emit.r, color.g + emit.g, color.b + emit.b};
      color = {std::min(color.r, 1.0f), std::min(color.g, 1.0f), std::min(color.b, 1.0f)};
      // A darker edge separates the rock from whatever lies behind it.
      color = Scale(color, 0.55f + 0.45f * Smooth(0.0f, 2.5f * pixel, -s.inside));
      // A plain write is enough, as nothing has been painted on this image yet.
      image.At(x, y) = Paint(color, cover);
    }

  if (style.feature == RockFeature::Crystals) {
    // A separate generator keeps the shards from depending on how many draws the craters used.
    Dice dice(style.seed * 131u + 7u);
    // Gives 4, 5 or 6 shards.
    const int shards = 4 + static_cast<int>(dice.Next() % 3);
    for (int i = 0; i < shards; ++i) {
      const float a = dice.Range(0, 2 * kPi);
      // Roots sit at 60 percent of the outline radius, so each shard starts on the rock and grows
      // outwards.
      const float base = Outline(style, a) * 0.6f;
      const V2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
      const V2 root = V2{dir.x * style.elongation, dir.y} * base;
      const float len = style.radius * dice.Range(0.45f, 0.7f) * style.featureAmount;
      const float half = len * 0.26f;
      // Five corners in order: straight sides up to 75 percent of the length, then a taper to the
      // tip.
      const std::vector<V2> shard{root + side * half, root + dir * (len * 0.75f) + side * half,
                                  root + dir * len, root + dir * (len * 0.75f) - side * half, root - side * half};
      const bool litSide = Dot(side, V2{-0.55f, 0.62f}) > 0;
      PaintOver(image, [&](const PixelPos& px) {
        const V2 p{px.x, px.y};
        const float d = SdPolygon(p, shard);
        // A transparent colour leaves the pixel as it was, which matters because PaintOver visits
        // the whole image for each shard.
        if (d > px.pixel) return Rgba{};
        const float across = Dot(p - root, side) / half;  // -1..1
        // The ridge splits the shard lengthwise. The half whose side faces the light gets the
        // bright colour: with litSide true that is across > 0, otherwise the other half.
        const bool facetLit = (across > 0) == litSide;
        Rgb c = facetLit ? Lighten(style.accent, 0.35f) : Scale(style.accent, 0.62f);
        const float along = Clamp01(Dot(p - root, dir) / len);
        c = Lighten(c, Smooth(0.7f, 1.0f, along) * 0.35f);
        // A thin bright line along the ridge, gone once across reaches 0.12 on either side.
        c = Lighten(c, Smooth(0.12f, 0.0f, std::fabs(across)) * 0.5f);
        return Paint(c, Cover(d, px.pixel) * 0.95f);
      });
    }
  }
  return image;
}

}  // namespace eng::sdl::art
