// Meteors, the giant quest meteors, the rock-carrying meteors and the rocks of the breaking screen.
#include <array>
#include <cmath>
#include <string>

#include "platform/sdl/art/ArtMath.hpp"
#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtRock.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

using F = RockFeature;

// One per distance band, from the grey stones near Earth to the strange rocks far out.
RockStyle MeteorStyle(int kind) {
  static const std::array<RockStyle, 17> kStyles = [] {
    std::array<RockStyle, 17> s{};
    auto set = [&](int i, uint32_t dark, uint32_t mid, uint32_t light, uint32_t accent, F feature, float lump,
                   float elong, int craters, float craterSize, float shine) {
      s[i] = RockStyle{Hex(dark), Hex(mid), Hex(light), Hex(accent), feature, 1, 0.40f, lump, 1.4f, elong,
                       craters, craterSize, 1, shine, static_cast<uint32_t>(101 + i * 37)};
    };
    set(0, 0x3a3a40, 0x7c7b80, 0xb9b6b2, 0x000000, F::None, 0.16f, 1.00f, 6, 0.09f, 0.05f);   // grey stone
    set(1, 0x3b2a1e, 0x7a5a3e, 0xb8926a, 0x000000, F::None, 0.22f, 1.18f, 4, 0.11f, 0.04f);   // dusty brown
    set(2, 0x4a1d14, 0x94412a, 0xd2805a, 0x2c1410, F::Spots, 0.14f, 1.00f, 7, 0.07f, 0.05f);  // rust red
    set(3, 0x5a4a2c, 0xa89060, 0xe6d3a0, 0x7a6238, F::Spots, 0.20f, 1.25f, 3, 0.12f, 0.03f);  // sandstone
    set(4, 0x18181c, 0x3c3c44, 0x6e6e7a, 0xe8ecff, F::Spots, 0.12f, 0.95f, 9, 0.06f, 0.25f);  // charcoal, white flecks
    set(5, 0x1d3a5c, 0x5d92c2, 0xcfe8ff, 0xffffff, F::Frost, 0.10f, 1.00f, 5, 0.08f, 0.60f);  // blue ice
    set(6, 0x28331a, 0x5b6e35, 0x9fb36a, 0x344022, F::Spots, 0.24f, 1.10f, 5, 0.10f, 0.05f);  // olive
    set(7, 0x4a2a14, 0x9a5a2a, 0xe0a060, 0x3fc0a0, F::Veins, 0.15f, 1.05f, 4, 0.08f, 0.45f);  // copper, patina seams
    set(8, 0x2a1838, 0x5e3a78, 0x9a78b8, 0xc68cff, F::Crystals, 0.13f, 1.00f, 3, 0.08f, 0.20f);  // amethyst
    set(9, 0x120c0a, 0x2e221c, 0x54443a, 0xff7a1a, F::GlowCracks, 0.17f, 1.08f, 3, 0.09f, 0.10f);  // lava
    set(10, 0x5a4010, 0xb08a2a, 0xf0d070, 0xfff2b0, F::Veins, 0.12f, 1.00f, 5, 0.07f, 0.70f);  // gold-bearing
    set(11, 0x0a0c12, 0x1e2430, 0x3a4454, 0x40e8ff, F::Veins, 0.20f, 1.30f, 2, 0.10f, 0.80f);  // obsidian, cyan seams
    set(12, 0x5a2238, 0xb8587a, 0xf2a6c0, 0xffe0ec, F::Spots, 0.26f, 1.00f, 6, 0.07f, 0.10f);  // coral pink
    set(13, 0x0e3424, 0x22805a, 0x7ee0b0, 0x6effc0, F::Crystals, 0.14f, 1.00f, 2, 0.09f, 0.35f);  // emerald
    set(14, 0x3a3450, 0x8a84b0, 0xe6e2ff, 0xb0a0ff, F::Frost, 0.18f, 0.92f, 4, 0.10f, 0.40f);  // ghost violet
    set(15, 0x060a24, 0x14206a, 0x3650c0, 0xfff6c0, F::GlowCracks, 0.15f, 1.00f, 4, 0.08f, 0.30f);  // starry blue
    set(16, 0x0c040e, 0x2a0e30, 0x4e1e56, 0xff3ad0, F::GlowCracks, 0.22f, 1.15f, 3, 0.10f, 0.20f);  // void, magenta
    return s;
  }();
  return kStyles[static_cast<size_t>(kind)];
}

// The giant meteors of the five planet quests: bigger, spikier, glowing from within.
RockStyle KingStyle(int kind) {
  static const std::array<RockStyle, 5> kStyles = [] {
    std::array<RockStyle, 5> s{};
    auto set = [&](int i, uint32_t dark, uint32_t mid, uint32_t light, uint32_t accent) {
      s[i] = RockStyle{Hex(dark), Hex(mid), Hex(light), Hex(accent), F::GlowCracks, 1.3f, 0.36f, 0.26f, 2.2f,
                       1.0f, 7, 0.07f, 1.3f, 0.15f, static_cast<uint32_t>(901 + i * 53)};
    };
    set(0, 0x1c0806, 0x5a1c10, 0x9a4a30, 0xff4a1a);  // Mars: scorched red, fire within
    set(1, 0x141418, 0x44444c, 0x8a8a94, 0x9ad8ff);  // Moon: grey, cold blue light
    set(2, 0x24140a, 0x6a4224, 0xb8845a, 0xffb02a);  // Jupiter: banded amber
    set(3, 0x241e0a, 0x6a5a24, 0xc0ae6a, 0xfff070);  // Saturn: gold
    set(4, 0x062024, 0x1a5a66, 0x5ab0bc, 0x7affff);  // Uranus: teal
    return s;
  }();
  return kStyles[static_cast<size_t>(kind)];
}

Rgb KingGlow(int kind) { return KingStyle(kind).accent; }

Image PaintKing(int kind, int size) {
  Image image = PaintRock(KingStyle(kind), size);
  // Two burning eyes make the giant look back at the ship.
  const Rgb glow = KingGlow(kind);
  PaintOver(image, [&](const PixelPos& p) {
    Rgba out{};
    for (float side : {-1.0f, 1.0f}) {
      const V2 c{side * 0.085f, 0.04f};
      const V2 q = Rotate(V2{p.x, p.y} - c, side * -18.0f);
      const float d = SdEllipse(q, V2{}, 0.055f, 0.022f);
      const float halo = std::exp(-std::max(0.0f, d) / 0.03f) * 0.55f;
      out = Over(Paint(Lighten(glow, 0.55f), Cover(d, p.pixel)), Over(Paint(glow, halo), out));
    }
    return out;
  });
  AddHalo(image, 0.05f, glow, 0.5f);
  return image;
}

// The ores a rock-carrying meteor shows: iron, gold, diamond, power stone.
struct Ore {
  Rgb body, light;
  bool glows;
  uint32_t seed;
};
const Ore& OreOf(int kind) {
  static const std::array<Ore, 4> kOres{{{Hex(0x5a6878), Hex(0xd6e2f0), false, 3},
                                        {Hex(0xc89218), Hex(0xfff0a0), false, 5},
                                        {Hex(0x3ab8e0), Hex(0xeaffff), true, 7},
                                        {Hex(0x9a2ae0), Hex(0xf0b0ff), true, 9}}};
  return kOres[static_cast<size_t>(kind)];
}

// A faceted gem or nugget seen from above, centred, filling about 70 % of the picture.
Image PaintOre(const Ore& ore, int size) {
  Image image(size, size);
  Dice dice(ore.seed);
  std::vector<V2> corners;
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / n + dice.Range(-0.25f, 0.25f);
    const float r = 0.33f * dice.Range(0.8f, 1.05f);
    corners.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float d = SdPolygon(p, corners);
    if (d > px.pixel) return Rgba{};
    // Facets: the sector the pixel lies in picks its brightness; a table top in the middle.
    const float a = std::atan2(p.y, p.x);
    const int sector = static_cast<int>(std::floor((a + kPi) / (2 * kPi) * n)) % n;
    const float facet = 0.55f + 0.45f * std::cos(static_cast<float>(sector) * 2.3f + 0.8f);
    const float table = Cover(Length(p) - 0.13f, px.pixel);
    Rgb c = Mix(Scale(ore.body, 0.55f + 0.5f * facet), Lighten(ore.body, 0.35f), table);
    const float sparkle = std::exp(-Length(p - V2{-0.08f, 0.09f}) / 0.035f);
    c = Lighten(c, sparkle * 0.8f);
    c = Scale(c, 0.7f + 0.3f * Smooth(0.0f, 0.03f, -d));
    return Paint(c, Cover(d, px.pixel));
  });
  if (ore.glows) AddHalo(image, 0.06f, ore.light, 0.8f);
  return image;
}

Image PaintBoss(int kind, int size) {
  RockStyle style = MeteorStyle(kind == 0 ? 0 : kind == 1 ? 3 : kind == 2 ? 11 : 16);
  style.radius = 0.43f;
  style.craters = 3;
  style.seed += 500;
  style.feature = RockFeature::None;
  Image image = PaintRock(style, size);
  const Ore& ore = OreOf(kind);
  // A dark socket where the ore sits in the rock.
  PaintOver(image, [&](const PixelPos& px) {
    const float d = SdCircle(V2{px.x, px.y}, V2{0.06f, -0.04f}, 0.2f);
    return Paint(Scale(style.dark, 0.5f), Cover(d, px.pixel * 2) * 0.85f);
  });
  const Image gem = PaintOre(ore, size);
  Composite(image, gem, Placement{0.06f, -0.04f, 0.55f, 12});
  return image;
}

Image PaintStone(int kind, int size) {
  switch (kind) {
    case 0: {
      RockStyle s = MeteorStyle(0);
      s.craters = 0;
      s.roughness = 1.8f;
      s.lumpiness = 0.2f;
      s.seed = 77;
      return PaintRock(s, size);
    }
    case 1: {
      RockStyle s = MeteorStyle(4);
      s.feature = RockFeature::Veins;
      s.accent = Hex(0xa8b8cc);
      s.shine = 0.3f;
      s.craters = 0;
      s.seed = 78;
      return PaintRock(s, size);
    }
    case 2: {
      RockStyle s = MeteorStyle(10);
      s.dark = Hex(0x7a5210);
      s.mid = Hex(0xd8a830);
      s.light = Hex(0xfff0a0);
      s.craters = 0;
      s.roughness = 1.6f;
      s.shine = 1;
      s.seed = 79;
      return PaintRock(s, size);
    }
    default: return PaintOre(OreOf(kind - 1), size);
  }
}

}  // namespace

Image PaintMeteor(int kind, int size) { return PaintRock(MeteorStyle(kind), size); }

void AddRockArt(ArtTable& table) {
  for (int i = 0; i < 17; ++i)
    table.push_back({"meteor_" + std::to_string(i), [i](int w, int) { return PaintMeteor(i, w); }});
  for (int i = 0; i < 5; ++i)
    table.push_back({"king_" + std::to_string(i), [i](int w, int) { return PaintKing(i, w); }, ArtKind::Sprite, 256});
  for (int i = 0; i < 4; ++i)
    table.push_back({"boss_" + std::to_string(i), [i](int w, int) { return PaintBoss(i, w); }, ArtKind::Sprite, 256});
  for (int i = 0; i < 5; ++i)
    table.push_back({"stone_" + std::to_string(i), [i](int w, int) { return PaintStone(i, w); }, ArtKind::Sprite, 256});
}

}  // namespace eng::sdl::art
