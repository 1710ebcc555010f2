// Planets (lit from the upper left, as everything else) and the two star tiles of the background.
#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/art/ArtMath.hpp"
#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

// A point on the visible face of a sphere of radius r at the origin.
struct SpherePoint {
  float x, y, z;  // unit vector
  float light;    // lit fraction 0..1 with a soft terminator
};

SpherePoint OnSphere(V2 p, float r) {
  const float x = p.x / r, y = p.y / r;
  const float z = std::sqrt(std::max(0.0f, 1 - x * x - y * y));
  const float lambert = x * -0.52f + y * 0.56f + z * 0.64f;
  return {x, y, z, Smooth(-0.12f, 0.5f, lambert) * (0.75f + 0.25f * Clamp01(lambert))};
}

// Surface colour of each planet at a point of its sphere.
Rgb EarthSurface(const SpherePoint& s) {
  const float land = Fbm(s.x * 2.2f + s.z * 1.4f, s.y * 2.2f, 5, 301);
  const float lat = std::fabs(s.y);
  Rgb c = Mix(Hex(0x0b2a6a), Hex(0x1a5ab0), Smooth(-0.3f, 0.0f, land));  // deep to shallow sea
  if (land > 0.04f) {
    const float dry = Fbm(s.x * 5, s.y * 5 + 9, 3, 303) * 0.5f + 0.5f;
    c = Mix(Hex(0x2e7a34), Hex(0xb89a5a), Smooth(0.45f, 0.75f, dry + lat * 0.2f));
    c = Mix(c, Hex(0x1e5a26), Smooth(0.04f, 0.2f, land) * 0.4f);
  }
  c = Mix(c, Hex(0xf4f8ff), Smooth(0.8f, 0.86f, lat + 0.12f * land));  // ice caps
  const float clouds = Smooth(0.05f, 0.35f, Fbm(s.x * 3 + 40, s.y * 5 + s.z, 5, 307));
  return Mix(c, Hex(0xffffff), clouds * 0.85f);
}

Rgb MarsSurface(const SpherePoint& s) {
  const float tone = Fbm(s.x * 2.6f + s.z, s.y * 2.6f, 5, 311);
  Rgb c = Mix(Hex(0xc8582a), Hex(0xe89050), Smooth(-0.2f, 0.3f, tone));
  c = Mix(c, Hex(0x6a2a18), Smooth(0.1f, 0.35f, Fbm(s.x * 3 + 5, s.y * 3, 4, 313)) * 0.7f);
  return Mix(c, Hex(0xf6eee6), Smooth(0.86f, 0.9f, s.y + 0.1f * tone));
}

Rgb MoonSurface(const SpherePoint& s) {
  const float maria = Smooth(0.0f, 0.25f, Fbm(s.x * 2 + 3, s.y * 2 + s.z, 4, 321));
  Rgb c = Mix(Hex(0xc8c8cc), Hex(0x6a6a72), maria);
  // Scattered craters: a dark floor and a bright rim.
  Dice dice(323);
  for (int i = 0; i < 14; ++i) {
    const V2 at{dice.Range(-0.8f, 0.8f), dice.Range(-0.8f, 0.8f)};
    const float r = dice.Range(0.05f, 0.14f);
    const float d = Length(V2{s.x, s.y} - at) / r;
    if (d >= 1.15f) continue;
    // Lit from the upper left: the floor's far wall catches the light, the near one is in shadow.
    const V2 inside = (V2{s.x, s.y} - at) * (1 / r);
    const float wall = Clamp01(0.5f + 0.5f * (inside.x * 0.7f - inside.y * 0.7f));
    c = d < 0.9f ? Mix(c, Mix(Hex(0x5a5a62), Hex(0xd8d8dc), wall), 0.45f * Smooth(0.9f, 0.6f, d) + 0.15f)
                 : Mix(c, Hex(0xe8e8ec), Smooth(1.15f, 0.95f, d) * 0.35f);
  }
  return c;
}

// Latitude bands with turbulence: Jupiter, Saturn and Uranus.
Rgb Bands(const SpherePoint& s, const Rgb* palette, int colors, float frequency, float turbulence, uint32_t seed) {
  const float warp = turbulence * Fbm(s.x * 3 + s.z, s.y * 8, 4, seed);
  const float t = (std::sin((s.y + warp) * frequency) * 0.5f + 0.5f) * static_cast<float>(colors - 1);
  const int i = std::min(colors - 2, static_cast<int>(t));
  return Mix(palette[i], palette[i + 1], t - static_cast<float>(i));
}

Rgb JupiterSurface(const SpherePoint& s) {
  static const Rgb kPalette[] = {Hex(0x8a5a3a), Hex(0xd8b48a), Hex(0xf2e4cc), Hex(0xc07a4a)};
  Rgb c = Bands(s, kPalette, 4, 13, 0.05f, 331);
  const float spot = SdEllipse(V2{s.x, s.y}, V2{0.25f, -0.32f}, 0.2f, 0.11f);
  c = Mix(c, Hex(0xb8402a), Smooth(0.02f, -0.06f, spot));
  return Mix(c, Hex(0xe8b090), Smooth(0.06f, 0.0f, std::fabs(spot)) * 0.5f);
}

Rgb SaturnSurface(const SpherePoint& s) {
  static const Rgb kPalette[] = {Hex(0xb89a5a), Hex(0xe8d49a), Hex(0xf6ecc8)};
  return Bands(s, kPalette, 3, 10, 0.02f, 341);
}

Rgb UranusSurface(const SpherePoint& s) {
  static const Rgb kPalette[] = {Hex(0x7ac8d0), Hex(0xa8e4ea), Hex(0xc4f0f2)};
  return Bands(s, kPalette, 3, 6, 0.01f, 351);
}

struct PlanetLook {
  Rgb (*surface)(const SpherePoint&);
  float radius;
  Rgb atmosphere;
  float haze;  // strength of the atmosphere's rim glow
  float ringInner, ringOuter;  // rings (0: none), in radii
  float ringTilt;              // vertical squash of the ring ellipse
  float ringAngle;             // turn of the ring plane, degrees
  Rgb ring;
};

const PlanetLook& LookOf(Planet planet) {
  static const PlanetLook kLooks[] = {
      {EarthSurface, 0.44f, Hex(0x6ab8ff), 0.8f, 0, 0, 0, 0, {}},
      {MarsSurface, 0.44f, Hex(0xffa070), 0.35f, 0, 0, 0, 0, {}},
      {MoonSurface, 0.44f, Hex(0xffffff), 0.0f, 0, 0, 0, 0, {}},
      {JupiterSurface, 0.45f, Hex(0xffe0b0), 0.25f, 0, 0, 0, 0, {}},
      {SaturnSurface, 0.25f, Hex(0xfff0c0), 0.2f, 1.35f, 1.95f, 0.32f, 14, Hex(0xe8d8a8)},
      {UranusSurface, 0.33f, Hex(0xb0ffff), 0.5f, 1.3f, 1.42f, 0.28f, 78, Hex(0xb8e8f0)},
  };
  return kLooks[static_cast<int>(planet)];
}

Image PaintPlanetImage(Planet planet, int size) {
  const PlanetLook& look = LookOf(planet);
  Image image(size, size);
  // The ring's far half lies behind the planet, the near half in front of it.
  auto ring = [&](V2 p, bool nearHalf) -> Rgba {
    if (look.ringOuter <= 0) return {};
    const V2 q = Rotate(p, -look.ringAngle);
    if ((q.y < 0) != nearHalf) return {};
    const float e = Length(V2{q.x, q.y / look.ringTilt}) / look.radius;
    if (e < look.ringInner || e > look.ringOuter) return {};
    const float t = (e - look.ringInner) / (look.ringOuter - look.ringInner);
    const float gaps = 0.55f + 0.45f * std::cos(t * 38) * std::cos(t * 11);
    const float shadow = nearHalf ? 1.0f : 0.8f;
    return Paint(Scale(Mix(look.ring, Hex(0x8a7a5a), t * 0.5f), shadow), Clamp01(gaps * 0.8f) * Smooth(0.0f, 0.05f, t) *
                                                                          Smooth(1.0f, 0.95f, t));
  };
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p);
    Rgba out = ring(p, false);
    // Atmosphere glow around the rim.
    if (look.haze > 0) {
      const float outside = (r - look.radius) / (look.radius * 0.12f);
      if (outside > 0 && outside < 1) {
        const float lit = Clamp01(0.3f + OnSphere(p * (look.radius / std::max(r, 1e-4f)), look.radius).light);
        out = Over(Paint(look.atmosphere, (1 - outside) * (1 - outside) * look.haze * 0.6f * lit), out);
      }
    }
    const float d = r - look.radius;
    if (d < px.pixel) {
      const SpherePoint s = OnSphere(p, look.radius);
      Rgb c = Scale(look.surface(s), 0.04f + 0.96f * s.light);
      // A thin lit haze at the limb on the day side.
      const float limb = std::pow(1 - s.z, 3.0f) * look.haze * s.light;
      c = Mix(c, look.atmosphere, Clamp01(limb));
      out = Over(Paint(c, Cover(d, px.pixel)), out);
    }
    return Over(ring(p, true), out);
  });
  return image;
}

// ----- the background star tiles -----

// Stars live in a jittered grid over the tile, periodic vertically. The first and last two rows of
// cells and the nebula near the edges are the same for both tiles, so any stacking of them is seamless.
constexpr uint32_t kSharedSeed = 907;

struct StarCell {
  float x, y;        // position in cell units
  float brightness;  // 0..1
  float size;        // radius in tile heights
  Rgb color;
  bool sparkle;      // draws the four-point cross of a bright star
};

StarCell CellStar(int cx, int cy, uint32_t seed) {
  Dice dice(seed * 7919u + static_cast<uint32_t>(cx) * 92821u + static_cast<uint32_t>(cy) * 68917u);
  StarCell s;
  s.x = dice.Range(0.15f, 0.85f);
  s.y = dice.Range(0.15f, 0.85f);
  const float roll = dice.Unit();
  s.brightness = 0.12f + 0.88f * roll * roll * roll * roll;
  s.size = (0.0009f + 0.0016f * s.brightness) * dice.Range(0.8f, 1.2f);
  const float temperature = dice.Unit();
  s.color = temperature < 0.2f ? Hex(0xffd0a0) : temperature < 0.75f ? Hex(0xffffff) : Hex(0xb8d0ff);
  s.sparkle = s.brightness > 0.93f;
  return s;
}

// The nebula is smooth: painted on a grid a quarter of the size, read back bilinear (wrapping
// vertically like the tile itself).
std::vector<Rgb> PaintNebula(int tile, int gw, int gh, float aspect) {
  const uint32_t ownSeed = 911u + static_cast<uint32_t>(tile) * 31u;
  const Rgb nebulaA = tile == 0 ? Hex(0x3a2a8a) : Hex(0x1a5a7a);
  const Rgb nebulaB = tile == 0 ? Hex(0x8a2a6a) : Hex(0x2a3a9a);
  std::vector<Rgb> grid(static_cast<size_t>(gw) * gh);
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(gw);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(gh);
      // One field shared by both tiles near the edges, the tile's own inside.
      const float inner = Smooth(0.04f, 0.26f, std::min(v, 1 - v));
      const float nx = u * aspect * 3, ny = v * 3;
      const float shared = FbmPeriodic(nx, ny, 0, 3, 5, kSharedSeed);
      const float own = FbmPeriodic(nx + 11, ny, 0, 3, 5, ownSeed);
      const float cloud = shared + (own - shared) * inner;
      const float hue = FbmPeriodic(nx * 0.7f + 5, ny, 0, 3, 3, ownSeed + 7) * inner + 0.5f;
      const float density = Smooth(-0.05f, 0.45f, cloud) * 0.35f;
      // The tile's own colours fade to a shared one at the edges too.
      const Rgb tint = Mix(Hex(0x28306e), Mix(nebulaA, nebulaB, Clamp01(hue)), inner);
      grid[static_cast<size_t>(y) * gw + x] = Mix(Hex(0x03040c), tint, density);
    }
  return grid;
}

Image PaintStarTile(int tile, int w, int h) {
  Image image(w, h);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const int gw = std::max(2, w / 4), gh = std::max(2, h / 4);
  const std::vector<Rgb> nebula = PaintNebula(tile, gw, gh, aspect);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = std::clamp((static_cast<float>(x) + 0.5f) * static_cast<float>(gw) / static_cast<float>(w) - 0.5f, 0.0f,
                                  static_cast<float>(gw - 1));
      const float fy = (static_cast<float>(y) + 0.5f) * static_cast<float>(gh) / static_cast<float>(h) - 0.5f;
      const int x0 = static_cast<int>(fx), x1 = std::min(gw - 1, x0 + 1);
      const int y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
      auto at = [&](int gx, int gy) { return nebula[static_cast<size_t>((gy % gh + gh) % gh) * gw + gx]; };
      const Rgb c = Mix(Mix(at(x0, y0), at(x1, y0), tx), Mix(at(x0, y0 + 1), at(x1, y0 + 1), tx), ty);
      image.At(x, y) = Paint(c, 1);
    }

  // Stars are splatted over the pixels they light; a star near an edge wraps onto the other edge.
  const int rows = 28, cols = std::max(4, static_cast<int>(std::lround(28 * aspect)));
  const uint32_t ownSeed = 911u + static_cast<uint32_t>(tile) * 31u;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) {
      const bool edgeRow = cy < 2 || cy >= rows - 2;
      const StarCell s = CellStar(cx, cy, edgeRow ? kSharedSeed : ownSeed);
      const float sx = (static_cast<float>(cx) + s.x) / static_cast<float>(cols) * fw;
      const float sy = (static_cast<float>(cy) + s.y) / static_cast<float>(rows) * fh;
      const float radius = std::max(s.size * fh, 0.7f);  // pixels
      const float reach = s.sparkle ? radius * 14 : radius * 6;
      const int r = static_cast<int>(std::ceil(reach));
      for (int dy = -r; dy <= r; ++dy) {
        const int py = ((static_cast<int>(sy) + dy) % h + h) % h;
        const float ddy = static_cast<float>(static_cast<int>(sy) + dy) + 0.5f - sy;
        for (int dx = -r; dx <= r; ++dx) {
          const int px = static_cast<int>(sx) + dx;
          if (px < 0 || px >= w) continue;
          const float ddx = static_cast<float>(px) + 0.5f - sx;
          const float d = std::sqrt(ddx * ddx + ddy * ddy);
          if (d > reach) continue;
          float glow = s.brightness * (std::exp(-(d * d) / (radius * radius)) + 0.25f * std::exp(-d / (radius * 2)));
          if (s.sparkle)
            glow += 0.35f * s.brightness *
                    (std::exp(-std::fabs(ddx) / 0.8f) * std::exp(-std::fabs(ddy) / (radius * 4)) +
                     std::exp(-std::fabs(ddy) / 0.8f) * std::exp(-std::fabs(ddx) / (radius * 4)));
          glow *= Smooth(reach, reach * 0.7f, d);
          Rgba& out = image.At(px, py);
          const Rgb under{out.r, out.g, out.b};
          out = Paint(Mix(under, s.color, Clamp01(glow)), 1);
        }
      }
    }
  return image;
}

}  // namespace

Image PaintPlanet(Planet planet, int size) { return PaintPlanetImage(planet, size); }
Image PaintStars(int tile, int width, int height) { return PaintStarTile(tile, width, height); }

void AddSpaceArt(ArtTable& table) {
  const std::pair<const char*, Planet> planets[] = {{"planet_earth", Planet::Earth},   {"planet_mars", Planet::Mars},
                                                    {"planet_moon", Planet::Moon},     {"planet_jupiter", Planet::Jupiter},
                                                    {"planet_saturn", Planet::Saturn}, {"planet_uranus", Planet::Uranus}};
  for (const auto& entry : planets) {
    const Planet planet = entry.second;  // a copy: clang 14 cannot capture a structured binding
    table.push_back({entry.first, [planet](int w, int) { return PaintPlanet(planet, w); }, ArtKind::Sprite, 512, false});
  }
  for (int i = 0; i < 2; ++i)
    table.push_back({"space_" + std::to_string(i), [i](int w, int h) { return PaintStarTile(i, w, h); }, ArtKind::Native,
                     0, false});
}

}  // namespace eng::sdl::art
