// Projectiles, falling stars, smoke, explosions, the barrier and the area weapons' pictures.
// Glows are painted as soft coverage so that they read as light on the dark sky.
#include <cmath>
#include <string>

#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtShade.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

// A bright core that fades into a coloured halo: `d` is the distance outside the core (<= 0 inside).
Rgba CoreGlow(float d, float haloWidth, Rgb core, Rgb halo, float pixel) {
  if (d <= pixel) {
    const float edge = Cover(d, pixel);
    return Over(Paint(core, edge), Paint(halo, 1 - edge));
  }
  const float t = Clamp01(1 - d / haloWidth);
  return Paint(halo, t * t * 0.85f);
}

template <class Shade>
Image Painted(int w, int h, Shade&& shade) {
  Image image(w, h);
  PaintOver(image, shade);
  return image;
}

Image PaintBulletImage(int kind, int size) {
  Image image(size, size);
  switch (kind) {
    case 0:  // ordinary round: a hot yellow capsule
      PaintOver(image, [](const PixelPos& px) {
        const float d = SdSegment(V2{px.x, px.y}, V2{0, -0.16f}, V2{0, 0.2f}, 0.09f);
        return CoreGlow(d, 0.2f, Hex(0xfffbe0), Hex(0xffc020), px.pixel);
      });
      break;
    case 1:  // homing missile: white body, red nose, small fins, flame
      PaintOver(image, [](const PixelPos& px) {
        const float along = Clamp01((-0.18f - px.y) / 0.3f);
        const float d = std::fabs(px.x) - 0.07f * (1 - along);
        return Paint(Mix(Hex(0xfff0a0), Hex(0xff5010), along), Cover(d, px.pixel) * (1 - along) * (px.y < -0.16f ? 1.0f : 0.0f));
      });
      Emboss(image, [](V2 p) { return SdPolygon(V2{std::fabs(p.x), p.y}, {{0.05f, -0.06f}, {0.17f, -0.2f}, {0.05f, -0.16f}}); },
             Hex(0x3a70d0), Material{0.03f, 0.5f, 0.4f, 0.3f});
      Emboss(image, [](V2 p) { return SdSegment(p, V2{0, -0.16f}, V2{0, 0.26f}, 0.065f); }, [](V2 p) {
        return p.y > 0.18f ? Hex(0xe03a2a) : Hex(0xeef2f6);
      }, Material{0.05f, 0.6f, 0.4f, 0.3f});
      break;
    case 2:  // exploding missile: stubby, orange-and-black warhead
      PaintOver(image, [](const PixelPos& px) {
        return GlowAt(V2{px.x, px.y}, V2{0, -0.3f}, 0.2f, Hex(0xff7020));
      });
      Emboss(image, [](V2 p) { return SdPolygon(V2{std::fabs(p.x), p.y}, {{0.09f, -0.1f}, {0.22f, -0.28f}, {0.09f, -0.22f}}); },
             Hex(0x303238), Material{0.03f, 0.5f, 0.4f, 0.3f});
      Emboss(image, [](V2 p) { return SdSegment(p, V2{0, -0.2f}, V2{0, 0.2f}, 0.11f); }, [](V2 p) {
        const float stripe = std::fmod(p.y + p.x + 2, 0.12f) < 0.06f ? 1.0f : 0.0f;
        return p.y > 0.1f ? Hex(0xff5a1a) : Mix(Hex(0x26262c), Hex(0xffc020), stripe * (p.y < -0.05f ? 1.0f : 0.0f));
      }, Material{0.07f, 0.5f, 0.4f, 0.35f});
      break;
    case 3:  // satellite round: a cyan orb
      PaintOver(image, [](const PixelPos& px) {
        return CoreGlow(SdCircle(V2{px.x, px.y}, {}, 0.12f), 0.3f, Hex(0xeaffff), Hex(0x30c8ff), px.pixel);
      });
      break;
    default:  // freezing round: an ice shard in a pale blue halo
      PaintOver(image, [](const PixelPos& px) {
        const float d = SdPolygon(V2{px.x, px.y}, {{0, 0.3f}, {0.09f, 0.0f}, {0, -0.24f}, {-0.09f, 0.0f}});
        const Rgba halo = CoreGlow(std::max(d, 0.0f) + 0.001f, 0.22f, Hex(0xffffff), Hex(0x80d8ff), px.pixel);
        if (d > 0) return halo;
        const Rgb c = px.x < 0 ? Hex(0xf0fcff) : Hex(0x90d8ff);
        return Over(Paint(c, Cover(d, px.pixel)), halo);
      });
      break;
  }
  return image;
}

Image PaintUfoBullet(int size) {
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float ring = std::fabs(SdCircle(p, {}, 0.2f)) - 0.02f;
    const Rgba core = CoreGlow(SdCircle(p, {}, 0.12f), 0.34f, Hex(0xffe0f0), Hex(0xff2a6a), px.pixel);
    return Over(Paint(Hex(0xff90b0), Cover(ring, px.pixel) * 0.8f), core);
  });
}

Image PaintStar(int size) {
  Image image = Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float d = SdStar(p, {}, 5, 0.15f, 0.38f);
    const Rgba halo = GlowAt(p, {}, 0.5f, Hex(0xffd040), 0.7f);
    if (d > px.pixel) return halo;
    // Each arm is lit on one side: a ridge from the centre to the tip.
    const float a = std::atan2(p.y, p.x) - kPi / 2;
    const float arm = std::fmod(a + 20 * kPi + kPi / 5, 2 * kPi / 5) - kPi / 5;
    Rgb c = arm > 0 ? Hex(0xfff4a0) : Hex(0xffb820);
    c = Lighten(c, Smooth(0.2f, 0.0f, Length(p)) * 0.6f);
    return Over(Paint(c, Cover(d, px.pixel)), halo);
  });
  return image;
}

Image PaintIce(int size) {
  // A frosty shell over a meteor: pale, mostly see-through, with crystal facets and a bright rim.
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p), a = std::atan2(p.y, p.x);
    const float edge = 0.45f + 0.025f * RingNoise(a, 3, 2, 71);
    const float d = r - edge;
    if (d > px.pixel) return Rgba{};
    const float facet = std::fabs(Noise(p.x * 5, p.y * 5, 73));
    const float crack = Smooth(0.05f, 0.0f, facet);
    const float rim = Smooth(0.1f, 0.0f, -d);
    Rgb c = Mix(Hex(0x9ad8ff), Hex(0xffffff), crack * 0.8f + rim * 0.5f);
    const float alpha = 0.32f + 0.3f * rim + 0.3f * crack;
    return Paint(c, Clamp01(alpha) * Cover(d, px.pixel));
  });
}

Image PaintSmoke(int kind, int size) {
  const uint32_t seed = kind == 0 ? 81u : 83u;
  return Painted(size, size, [seed, kind](const PixelPos& px) {
    const V2 p{px.x, px.y};
    // Three overlapping puffs whose edge is broken by noise.
    const float lumps = Fbm(p.x * 5, p.y * 5, 4, seed);
    float density = 0;
    const V2 centres[3] = {{-0.1f, -0.05f}, {0.1f, -0.02f}, {0.0f, 0.1f}};
    for (const V2& c : centres) density = std::max(density, 1 - Length(p - c) / (kind == 0 ? 0.3f : 0.26f));
    density = Clamp01(density * 1.3f + lumps * 0.5f) * Smooth(0.5f, 0.36f, Length(p));
    if (density <= 0) return Rgba{};
    const float shade = 0.72f + 0.28f * Clamp01(0.5f + p.y * 1.2f - p.x * 0.6f + lumps * 0.4f);
    return Paint(Scale(Hex(0xf4f4f8), shade), Smooth(0.0f, 0.6f, density) * 0.85f);
  });
}

Image PaintExplosionImage(int size) {
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p), a = std::atan2(p.y, p.x);
    // A ragged fireball with spikes, hottest at the centre.
    const float spikes = 0.5f + 0.5f * std::cos(a * 9 + 1.3f) * std::cos(a * 5 + 0.4f);
    const float edge = 0.26f + 0.14f * spikes + 0.05f * RingNoise(a, 4, 3, 91);
    const float body = Clamp01(1 - r / edge);
    if (body <= 0) return GlowAt(p, {}, 0.5f, Hex(0xff6010), 0.5f);
    const float heat = Clamp01(body + 0.25f * Fbm(p.x * 8, p.y * 8, 3, 93) * Smooth(0.0f, 0.2f, body));
    Rgb c = Mix(Hex(0xc01e08), Hex(0xff8a10), Smooth(0.0f, 0.35f, heat));
    c = Mix(c, Hex(0xffe070), Smooth(0.35f, 0.65f, heat));
    c = Mix(c, Hex(0xffffff), Smooth(0.7f, 0.95f, heat));
    return Over(Paint(c, Clamp01(heat * 3)), GlowAt(p, {}, 0.5f, Hex(0xff6010), 0.5f));
  });
}

Image PaintBarrier(int size) {
  // A see-through bubble: a bright rim, a faint hexagon lattice and a glint at the upper left.
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p) / 0.46f;
    if (r > 1.06f) return Rgba{};
    const float rim = std::pow(Clamp01(r), 6.0f) * Smooth(1.04f, 0.98f, r);
    // Hex lattice on a sphere: squash the pattern towards the rim.
    const float k = 1 / std::sqrt(std::max(0.05f, 1 - std::min(r, 0.99f) * std::min(r, 0.99f)));
    const V2 q = p * (9 * std::min(k, 2.5f));
    const V2 hx{q.x * 1.1547f, q.y + q.x * 0.57735f};
    const V2 f{hx.x - std::floor(hx.x), hx.y - std::floor(hx.y)};
    const float cell = std::min({f.x, f.y, 1 - f.x, 1 - f.y, std::fabs(f.x - f.y)});
    const float lines = Smooth(0.08f, 0.0f, cell) * 0.35f * Smooth(1.0f, 0.6f, r);
    const float glint = std::exp(-Length(p - V2{-0.2f, 0.22f}) / 0.05f) * 0.7f;
    const float alpha = Clamp01(0.08f + rim * 0.85f + lines + glint) * Smooth(1.06f, 1.0f, r);
    return Paint(Mix(Hex(0x60c0ff), Hex(0xeaffff), Clamp01(rim + glint)), alpha);
  });
}

Image PaintLaserBeam(int w, int h) {
  // A long bar pointing up: a white-hot core, a magenta sheath, faint rings running along it.
  return Painted(w, h, [](const PixelPos& px) {
    const float across = std::fabs(px.x) / 0.5f;  // 0 at the axis, 1 at the sides
    const float ends = Smooth(0.5f, 0.46f, std::fabs(px.y));
    const float pulse = 0.85f + 0.15f * std::cos(px.y * 80);
    const float core = Smooth(0.28f, 0.1f, across);
    const float sheath = std::pow(Clamp01(1 - across), 1.6f) * pulse;
    const Rgb c = Mix(Hex(0xff3ab0), Hex(0xfff0ff), core);
    return Paint(c, Clamp01(sheath * 0.9f + core) * ends);
  });
}

Image PaintEmpWave(int size) {
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p), a = std::atan2(p.y, p.x);
    const float ripple = 0.006f * std::sin(a * 24);
    const float d = std::fabs(r - 0.44f - ripple);
    const float ring = Smooth(0.05f, 0.0f, d), core = Smooth(0.012f, 0.0f, d);
    const float inner = Smooth(0.0f, 0.44f, r) * Smooth(0.45f, 0.4f, r) * 0.18f;
    return Paint(Mix(Hex(0x40a0ff), Hex(0xf0faff), core), Clamp01(ring * 0.8f + core + inner));
  });
}

Image PaintMagnetField(int size) {
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float r = Length(p) / 0.48f;
    if (r > 1.02f) return Rgba{};
    const float a = std::atan2(p.y, p.x);
    // Swirling field lines over a soft violet disc, a brighter edge.
    const float swirl = 0.5f + 0.5f * std::sin(a * 6 + r * 10);
    const float rings = 0.5f + 0.5f * std::cos(r * 28);
    const float edge = Smooth(0.8f, 1.0f, r) * Smooth(1.02f, 0.98f, r);
    const float alpha = Clamp01((0.16f + 0.16f * swirl * rings) * Smooth(1.0f, 0.9f, r) + edge * 0.6f);
    return Paint(Mix(Hex(0xa060ff), Hex(0xf0e0ff), Clamp01(edge + swirl * rings * 0.4f)), alpha);
  });
}

Image PaintShotgunBlast(int size) {
  // A fan of hot pellets and flame opening upwards from the muzzle at the bottom.
  return Painted(size, size, [](const PixelPos& px) {
    const V2 p{px.x, px.y + 0.5f};  // origin at the bottom middle
    const float r = Length(p), a = std::atan2(p.x, p.y);  // 0 straight up
    const float spread = 0.5f;  // radians either side
    const float inCone = Smooth(spread, spread * 0.7f, std::fabs(a)) * Smooth(1.0f, 0.8f, r);
    if (inCone <= 0) return Rgba{};
    const float streaks = 0.5f + 0.5f * std::cos(a * 40 + Noise(r * 6, a * 3, 97) * 3);
    const float heat = Clamp01((1 - r) * 1.2f) * (0.55f + 0.45f * streaks);
    Rgb c = Mix(Hex(0xff5010), Hex(0xffd060), heat);
    c = Mix(c, Hex(0xffffff), Smooth(0.7f, 1.0f, heat));
    return Paint(c, Clamp01(inCone * (0.25f + heat * 0.8f)));
  });
}

}  // namespace

Image PaintExplosion(int size) { return PaintExplosionImage(size); }
Image PaintBullet(int kind, int size) { return PaintBulletImage(kind, size); }

void AddEffectArt(ArtTable& table) {
  for (int i = 0; i < 5; ++i)
    table.push_back({"bullet_" + std::to_string(i), [i](int w, int) { return PaintBullet(i, w); }, ArtKind::Sprite, 96,
                     i != 3});
  table.push_back({"ufo_bullet", [](int w, int) { return PaintUfoBullet(w); }, ArtKind::Sprite, 96, false});
  table.push_back({"star", [](int w, int) { return PaintStar(w); }});
  table.push_back({"ice", [](int w, int) { return PaintIce(w); }});
  for (int i = 0; i < 2; ++i)
    table.push_back({"smoke_" + std::to_string(i), [i](int w, int) { return PaintSmoke(i, w); }, ArtKind::Sprite, 128, false});
  table.push_back({"explosion", [](int w, int) { return PaintExplosion(w); }, ArtKind::Sprite, 256, false});
  table.push_back({"barrier", [](int w, int) { return PaintBarrier(w); }, ArtKind::Sprite, 256, false});
  table.push_back({"laser_beam", [](int w, int h) { return PaintLaserBeam(w, h); }, ArtKind::Sprite, 128});
  table.push_back({"emp_wave", [](int w, int) { return PaintEmpWave(w); }, ArtKind::Sprite, 256, false});
  table.push_back({"magnet_field", [](int w, int) { return PaintMagnetField(w); }, ArtKind::Sprite, 256});
  table.push_back({"shotgun_blast", [](int w, int) { return PaintShotgunBlast(w); }, ArtKind::Sprite, 256});
}

}  // namespace eng::sdl::art
