// The player's ship and its add-ons, the robot, UFOs and pirate ships. Everything points up.
#include <array>
#include <cmath>
#include <string>

#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtShade.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

V2 Mirror(V2 p) { return {std::fabs(p.x), p.y}; }

// Panel seams: thin darker lines across a hull, every `spacing` picture units.
float Seams(V2 p, float spacing, float pixel) {
  const float f = std::fabs(std::fmod(p.y + 10 * spacing, spacing) - spacing * 0.5f);
  return Smooth(pixel * 1.2f, 0.0f, std::fabs(f - spacing * 0.5f));
}

const Material kHull{0.06f, 0.55f, 0.36f, 0.4f};
const Material kTrim{0.025f, 0.6f, 0.4f, 0.3f};

// ----- the player's ship -----

float ShipBody(V2 p) {
  static const std::vector<V2> kFuselage{{0, 0.47f},     {0.07f, 0.30f},  {0.115f, 0.08f}, {0.11f, -0.24f},
                                         {0.075f, -0.36f}, {-0.075f, -0.36f}, {-0.11f, -0.24f}, {-0.115f, 0.08f},
                                         {-0.07f, 0.30f}};
  return SdPolygon(p, kFuselage);
}
float ShipWings(V2 p) {
  static const std::vector<V2> kWing{{0.08f, 0.10f}, {0.40f, -0.18f}, {0.42f, -0.30f}, {0.08f, -0.24f}};
  return SdPolygon(Mirror(p), kWing);
}
float ShipFins(V2 p) {  // tail fins seen from above: two slim blades
  return SdSegment(Mirror(p), V2{0.10f, -0.20f}, V2{0.19f, -0.40f}, 0.022f);
}

Image PaintShipImage(int size) {
  Image image(size, size);
  const Rgb white = Hex(0xe8eef6), blue = Hex(0x2a6cd8), orange = Hex(0xff8a2a);
  // Engine glow behind the nozzles.
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    return Over(GlowAt(Mirror(p), V2{0.05f, -0.37f}, 0.09f, orange, 0.9f), Rgba{});
  });
  Emboss(image, ShipFins, Hex(0x9aa8ba), kTrim);
  Emboss(image, ShipWings, [&](V2 p) {
    // Blue leading edge stripe and a dark wingtip.
    const V2 q = Mirror(p);
    const float stripe = Smooth(0.012f, 0.0f, std::fabs((q.y + 0.9f * q.x) - 0.14f) - 0.02f);
    Rgb c = Mix(white, blue, stripe);
    c = Mix(c, Hex(0x34404e), Smooth(0.33f, 0.36f, q.x));
    return c;
  }, kHull);
  Emboss(image, ShipBody, [&](V2 p) {
    Rgb c = white;
    c = Mix(c, blue, Smooth(0.02f, 0.0f, std::fabs(p.x) - 0.018f) * Smooth(0.05f, 0.0f, p.y) * 0.9f);
    c = Mix(c, Hex(0xb8c4d2), Seams(p, 0.12f, 0.004f) * 0.6f);
    return c;
  }, kHull);
  // Engine nozzles with hot cores.
  Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.05f, -0.355f}, V2{0.028f, 0.03f}, 0.01f); }, Hex(0x3a4150),
         kTrim);
  PaintOver(image, [&](const PixelPos& px) {
    const float d = SdBox(Mirror(V2{px.x, px.y}), V2{0.05f, -0.37f}, V2{0.016f, 0.012f}, 0.006f);
    return Paint(Hex(0xffd08a), Cover(d, px.pixel));
  });
  // Wingtip lights: red to port, green to starboard.
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    return Over(GlowAt(p, V2{-0.41f, -0.27f}, 0.045f, Hex(0xff3040)), GlowAt(p, V2{0.41f, -0.27f}, 0.045f, Hex(0x40ff70)));
  });
  const auto canopy = [](V2 p) { return SdEllipse(p, V2{0, 0.17f}, 0.05f, 0.12f); };
  Glass(image, canopy, Hex(0x48c0ff), V2{0, 0.17f}, 0.12f);
  // A dark rim round the whole hull sets it off from the add-ons mounted under it, from bright
  // planets and from the bursts of the fight.
  AddHalo(image, 0.045f, Hex(0x04060c), 2.6f);
  return image;
}

Image PaintFlameImage(int size) {
  Image image(size, size);
  // A plume from the top edge down to a point: white core, yellow, orange, red fading out.
  PaintOver(image, [&](const PixelPos& px) {
    const float along = Clamp01((0.48f - px.y) / 0.92f);  // 0 at the nozzle, 1 at the tip
    const float width = 0.16f * (1 - along * along) * (1 - 0.25f * along) + 0.01f;
    const float wobble = 0.012f * Noise(px.x * 20, px.y * 6, 5);
    const float across = std::fabs(px.x + wobble) / width;
    if (across >= 1.4f) return Rgba{};
    const float heat = Clamp01((1 - across) * (1 - along * 0.85f));
    Rgb c = Mix(Hex(0xff3010), Hex(0xff9a20), Smooth(0.05f, 0.45f, heat));
    c = Mix(c, Hex(0xfff2c0), Smooth(0.45f, 0.85f, heat));
    const float alpha = Clamp01(Smooth(1.4f, 0.6f, across) * (1 - Smooth(0.6f, 1.0f, along)) * 0.95f);
    return Paint(c, alpha);
  });
  return image;
}

// ----- UFOs: saucers seen from above -----

struct UfoStyle {
  Rgb hull, trim, lights, dome;
  int segments;
  int spikes;  // claws around the rim (0: none)
  bool doubleRing;
};

const UfoStyle& UfoOf(int kind) {
  static const std::array<UfoStyle, 7> kStyles{{
      {Hex(0xb8c0cc), Hex(0x5a6474), Hex(0x40ff90), Hex(0x60ffb0), 12, 0, false},  // silver, green lights
      {Hex(0x6a8a4a), Hex(0x2e4020), Hex(0xd0ff40), Hex(0xb0ff60), 10, 0, true},   // olive
      {Hex(0x7a4aa8), Hex(0x38204e), Hex(0xff60e0), Hex(0xe080ff), 14, 0, false},  // violet
      {Hex(0xa84038), Hex(0x4a1814), Hex(0xffc040), Hex(0xff8060), 8, 6, false},   // red raider
      {Hex(0xd0a840), Hex(0x6a5010), Hex(0x40e0ff), Hex(0x80f0ff), 16, 0, true},   // gold
      {Hex(0x30343e), Hex(0x121418), Hex(0xff3030), Hex(0xff5050), 12, 8, true},   // black
      {Hex(0xeaf0f8), Hex(0x8a98ac), Hex(0x6a80ff), Hex(0xa0b0ff), 20, 4, false},  // white
  }};
  return kStyles[static_cast<size_t>(kind)];
}

Image PaintUfoImage(int kind, int size) {
  const UfoStyle& s = UfoOf(kind);
  Image image(size, size);
  if (s.spikes > 0) {
    Emboss(image, [&](V2 p) {
      const float a = std::atan2(p.y, p.x);
      const float sector = 2 * kPi / static_cast<float>(s.spikes);
      const float local = std::fmod(a + 10 * kPi + sector * 0.5f, sector) - sector * 0.5f;
      const V2 q = Rotate(V2{Length(p), 0}, local * 180.0f / kPi);
      return SdPolygon(q, {{0.36f, 0.05f}, {0.49f, 0}, {0.36f, -0.05f}});
    }, s.trim, kTrim);
  }
  Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.43f); }, [&](V2 p) {
    // Radial panels with seams between them, a darker rim band.
    const float a = std::atan2(p.y, p.x) / (2 * kPi) * static_cast<float>(s.segments);
    const float seam = Smooth(0.06f, 0.0f, std::fabs(a - std::round(a)) * Length(p) * 0.6f);
    Rgb c = Mix(s.hull, s.trim, seam * 0.7f);
    c = Mix(c, s.trim, Smooth(0.36f, 0.39f, Length(p)) * 0.8f);
    return c;
  }, kHull);
  if (s.doubleRing)
    Emboss(image, [](V2 p) { return SdRing(p, {}, 0.28f, 0.025f); }, Lighten(s.hull, 0.2f), kTrim);
  // Running lights round the rim.
  const int lights = s.segments;
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    Rgba out{};
    for (int i = 0; i < lights; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) * 2 * kPi / static_cast<float>(lights);
      out = Over(GlowAt(p, V2{std::cos(a) * 0.34f, std::sin(a) * 0.34f}, 0.04f, s.lights), out);
    }
    return out;
  });
  Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.2f); }, s.trim, kTrim);
  const auto dome = [](V2 p) { return SdCircle(p, {}, 0.15f); };
  Glass(image, dome, s.dome, V2{}, 0.15f);
  AddHalo(image, 0.03f, s.lights, 0.35f);
  return image;
}

// ----- pirate ships: dark, angular, forked noses -----

struct PirateStyle {
  Rgb hull, trim, glow;
  float sweep;     // wing sweep (how far back the tips sit)
  float span;      // half wingspan
  float prongs;    // length of the forked nose
};

const PirateStyle& PirateOf(int kind) {
  static const std::array<PirateStyle, 7> kStyles{{
      {Hex(0x5a606c), Hex(0xb02424), Hex(0xff3a2a), 0.16f, 0.42f, 0.16f},
      {Hex(0x4a3e46), Hex(0xd8b048), Hex(0xffb020), 0.22f, 0.38f, 0.22f},
      {Hex(0x5e4a3e), Hex(0x7aa03a), Hex(0xb0ff30), 0.10f, 0.45f, 0.10f},
      {Hex(0x34465e), Hex(0xe05a9a), Hex(0xff50b0), 0.26f, 0.43f, 0.18f},
      {Hex(0x6a6a74), Hex(0x3a8ae0), Hex(0x40c0ff), 0.18f, 0.46f, 0.24f},
      {Hex(0x4c2a2c), Hex(0xf08030), Hex(0xff7a20), 0.30f, 0.40f, 0.20f},
      {Hex(0x2c2c34), Hex(0xc8c8d8), Hex(0xff2040), 0.20f, 0.47f, 0.26f},
  }};
  return kStyles[static_cast<size_t>(kind)];
}

Image PaintPirateImage(int kind, int size) {
  const PirateStyle& s = PirateOf(kind);
  Image image(size, size);
  // Engine glows at the back.
  PaintOver(image, [&](const PixelPos& px) {
    return GlowAt(Mirror(V2{px.x, px.y}), V2{0.09f, -0.40f}, 0.1f, s.glow, 0.9f);
  });
  const std::vector<V2> wing{{0.06f, 0.12f}, {s.span, -0.06f - s.sweep}, {s.span - 0.04f, -0.24f - s.sweep * 0.6f},
                             {0.26f, -0.20f}, {0.20f, -0.34f}, {0.06f, -0.30f}};
  Emboss(image, [&](V2 p) { return SdPolygon(Mirror(p), wing); }, [&](V2 p) {
    const V2 q = Mirror(p);
    // Jagged warning stripes along the wing's trailing part.
    const float stripe = Smooth(0.01f, 0.0f, std::fabs(std::fmod(q.x * 9 + q.y * 5 + 20, 1.0f) - 0.5f) - 0.22f);
    return Mix(s.hull, s.trim, stripe * Smooth(0.14f, 0.2f, q.x));
  }, kHull);
  const std::vector<V2> body{{0.06f, 0.26f}, {0.13f, 0.10f}, {0.14f, -0.32f}, {0.07f, -0.40f}};
  const std::vector<V2> prong{{0.035f, 0.20f}, {0.065f, 0.22f + s.prongs}, {0.09f, 0.20f}, {0.10f, 0.06f}};
  Emboss(image, [&](V2 p) {
    const V2 q = Mirror(p);
    std::vector<V2> hull{body};
    hull.insert(hull.end(), {{-0.07f, -0.40f}, {-0.14f, -0.32f}, {-0.13f, 0.10f}, {-0.06f, 0.26f}});
    return std::min(SdPolygon(p, hull), SdPolygon(q, prong));
  }, [&](V2 p) { return Mix(s.hull, s.trim, Smooth(0.012f, 0.0f, std::fabs(p.x) - 0.012f) * 0.8f); }, kHull);
  // Engines and the red slit of the bridge.
  Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.09f, -0.36f}, V2{0.035f, 0.05f}, 0.012f); }, Hex(0x2a2a30),
         kTrim);
  PaintOver(image, [&](const PixelPos& px) {
    const V2 p{px.x, px.y};
    const float slit = SdBox(p, V2{0, 0.10f}, V2{0.04f, 0.012f}, 0.01f);
    Rgba out = Over(Paint(Lighten(s.glow, 0.3f), Cover(slit, px.pixel)), GlowAt(p, V2{0, 0.10f}, 0.08f, s.glow, 0.6f));
    // A skull mark on the back: a round head and two eye holes.
    const float head = std::min(SdCircle(p, V2{0, -0.12f}, 0.045f), SdBox(p, V2{0, -0.165f}, V2{0.025f, 0.02f}, 0.008f));
    const float eyes = std::min(SdCircle(p, V2{-0.018f, -0.12f}, 0.013f), SdCircle(p, V2{0.018f, -0.12f}, 0.013f));
    const float skull = std::max(head, -eyes);
    return Over(Paint(Hex(0xe8e0d0), Cover(skull, px.pixel) * 0.9f), out);
  });
  // A faint rim of the ship's glow keeps the dark hull readable against space.
  AddHalo(image, 0.02f, s.glow, 0.45f);
  return image;
}

// ----- add-ons: small parts mounted on the ship, drawn large enough to read -----

const Rgb kGunmetal = Hex(0x5a6270);
const Rgb kSteel = Hex(0xa8b4c4);
const Rgb kBrass = Hex(0xd0a048);

float Barrel(V2 p, V2 from, V2 to, float r) { return SdSegment(p, from, to, r); }

Image PaintAddon(char letter, int size) {
  Image image(size, size);
  switch (letter) {
    case 'a':  // two forward guns on one mount
      Emboss(image, [](V2 p) { return SdBox(p, V2{0, -0.18f}, V2{0.3f, 0.14f}, 0.06f); }, kGunmetal, kHull);
      Emboss(image, [](V2 p) { return Barrel(Mirror(p), V2{0.16f, -0.15f}, V2{0.16f, 0.42f}, 0.065f); }, kSteel, kTrim);
      Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.16f, 0.4f}, V2{0.085f, 0.045f}, 0.02f); }, kGunmetal, kTrim);
      break;
    case 'b':  // missile pod: a rounded box with three red-tipped missiles
      Emboss(image, [](V2 p) { return SdBox(p, V2{0, -0.12f}, V2{0.34f, 0.26f}, 0.1f); }, Hex(0x4a5a48), kHull);
      for (float x : {-0.2f, 0.0f, 0.2f}) {
        Emboss(image, [x](V2 p) { return SdSegment(p, V2{x, -0.2f}, V2{x, 0.22f}, 0.07f); }, Hex(0xe8e8e8), kTrim);
        Emboss(image, [x](V2 p) { return SdCircle(p, V2{x, 0.26f}, 0.075f); }, Hex(0xe03a2a), kTrim);
      }
      break;
    case 'c':  // bomb launcher: a drum with a black bomb in its mouth
      Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.4f); }, Hex(0x6a5a48), kHull);
      Emboss(image, [](V2 p) { return SdRing(p, {}, 0.3f, 0.035f); }, kBrass, kTrim);
      Emboss(image, [](V2 p) { return SdCircle(p, V2{0, 0.02f}, 0.2f); }, Hex(0x22242a), Material{0.12f, 0.8f, 0.3f, 0.3f});
      Emboss(image, [](V2 p) { return SdSegment(p, V2{0.08f, 0.16f}, V2{0.16f, 0.3f}, 0.03f); }, Hex(0xd8c8a0), kTrim);
      PaintOver(image, [](const PixelPos& px) { return GlowAt(V2{px.x, px.y}, V2{0.17f, 0.32f}, 0.1f, Hex(0xffb030)); });
      break;
    case 'd':  // laser emitter: a housing round a glowing lens
      Emboss(image, [](V2 p) { return SdPolygon(p, {{0, 0.45f}, {0.32f, 0.1f}, {0.26f, -0.4f}, {-0.26f, -0.4f}, {-0.32f, 0.1f}}); },
             kGunmetal, kHull);
      PaintOver(image, [](const PixelPos& px) {
        const V2 p{px.x, px.y};
        const float d = SdCircle(p, V2{0, 0.06f}, 0.17f);
        const Rgba lens = Paint(Mix(Hex(0xff40c0), Hex(0xffe0ff), Smooth(0.17f, 0.0f, Length(p - V2{0, 0.06f}))),
                                Cover(d, px.pixel));
        return Over(lens, GlowAt(p, V2{0, 0.06f}, 0.34f, Hex(0xff50d0), 0.8f));
      });
      break;
    case 'e':  // rear gun: a single heavy barrel pointing back
      Emboss(image, [](V2 p) { return SdCircle(p, V2{0, 0.14f}, 0.26f); }, kGunmetal, kHull);
      Emboss(image, [](V2 p) { return Barrel(p, V2{0, 0.1f}, V2{0, -0.42f}, 0.08f); }, kSteel, kTrim);
      Emboss(image, [](V2 p) { return SdBox(p, V2{0, -0.4f}, V2{0.11f, 0.05f}, 0.02f); }, kGunmetal, kTrim);
      break;
    case 'f':  // satellite: a body with two solar wings and a dish
      Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.3f, 0}, V2{0.17f, 0.12f}, 0.015f); }, [](V2 p) {
        const V2 q = Mirror(p);
        const float grid = std::min(std::fabs(std::fmod(q.x + 1, 0.085f) - 0.0425f), std::fabs(std::fmod(q.y + 1, 0.08f) - 0.04f));
        return Mix(Hex(0x1a3a8a), Hex(0x6aa0ff), Smooth(0.008f, 0.0f, grid));
      }, Material{0.02f, 0.8f, 0.45f, 0.3f});
      Emboss(image, [](V2 p) { return SdBox(p, {}, V2{0.12f, 0.16f}, 0.04f); }, kBrass, kHull);
      Emboss(image, [](V2 p) { return SdCircle(p, V2{0, 0.2f}, 0.09f); }, kSteel, kTrim);
      PaintOver(image, [](const PixelPos& px) { return GlowAt(V2{px.x, px.y}, V2{0, 0.2f}, 0.06f, Hex(0xff4040)); });
      break;
    case 'g':  // EMP emitter: a ring of coils with a blue spark inside
      Emboss(image, [](V2 p) { return SdRing(p, {}, 0.32f, 0.1f); }, kGunmetal, kHull);
      Emboss(image, [](V2 p) {
        const float a = std::atan2(p.y, p.x);
        const float k = std::fabs(std::fmod(a + 10 * kPi, kPi / 4) - kPi / 8);
        return std::max(SdRing(p, {}, 0.32f, 0.07f), k * 0.32f - 0.09f);
      }, Hex(0xd08040), kTrim);
      PaintOver(image, [](const PixelPos& px) { return GlowAt(V2{px.x, px.y}, {}, 0.26f, Hex(0x60c8ff)); });
      break;
    case 'h':  // field emitter: concentric purple rings round an orb
      Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.42f); }, Hex(0x3a2e50), kHull);
      Emboss(image, [](V2 p) { return SdRing(p, {}, 0.3f, 0.03f); }, Hex(0xb080ff), kTrim);
      PaintOver(image, [](const PixelPos& px) {
        const V2 p{px.x, px.y};
        return Over(Paint(Hex(0xf0d8ff), Cover(SdCircle(p, {}, 0.1f), px.pixel)), GlowAt(p, {}, 0.3f, Hex(0xa060ff)));
      });
      break;
    case 'i':  // side guns: barrels to the left and the right
      Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.22f); }, kGunmetal, kHull);
      Emboss(image, [](V2 p) { return Barrel(Mirror(p), V2{0.1f, 0}, V2{0.44f, 0}, 0.07f); }, kSteel, kTrim);
      Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.42f, 0}, V2{0.04f, 0.095f}, 0.015f); }, kGunmetal, kTrim);
      break;
    case 'k':  // power shotgun: a flared brass muzzle
      Emboss(image, [](V2 p) { return SdBox(p, V2{0, -0.28f}, V2{0.16f, 0.16f}, 0.05f); }, Hex(0x5a3a2a), kHull);
      Emboss(image, [](V2 p) { return SdPolygon(p, {{-0.12f, -0.16f}, {0.12f, -0.16f}, {0.26f, 0.44f}, {-0.26f, 0.44f}}); },
             kBrass, kHull);
      PaintOver(image, [](const PixelPos& px) {
        const float d = SdEllipse(V2{px.x, px.y}, V2{0, 0.42f}, 0.2f, 0.04f);
        return Paint(Hex(0x201810), Cover(d, px.pixel));
      });
      break;
    default: break;
  }
  return image;
}

// The mini robot: a round body, a glowing visor and two gun arms, facing up.
Image PaintRobot(int size) {
  Image image(size, size);
  Emboss(image, [](V2 p) { return SdBox(Mirror(p), V2{0.3f, 0.02f}, V2{0.08f, 0.22f}, 0.06f); }, kGunmetal, kHull);
  Emboss(image, [](V2 p) { return Barrel(Mirror(p), V2{0.3f, 0.1f}, V2{0.3f, 0.42f}, 0.04f); }, kSteel, kTrim);
  Emboss(image, [](V2 p) { return SdCircle(p, V2{0, -0.02f}, 0.26f); }, Hex(0xf0c030), kHull);
  Emboss(image, [](V2 p) { return SdBox(p, V2{0, 0.08f}, V2{0.17f, 0.06f}, 0.05f); }, Hex(0x1a2030), kTrim);
  PaintOver(image, [](const PixelPos& px) {
    const V2 p{px.x, px.y};
    return Over(GlowAt(p, V2{-0.07f, 0.08f}, 0.07f, Hex(0x50ffff)), GlowAt(p, V2{0.07f, 0.08f}, 0.07f, Hex(0x50ffff)));
  });
  return image;
}

}  // namespace

Image PaintShip(int size) { return PaintShipImage(size); }
Image PaintShipFlame(int size) { return PaintFlameImage(size); }
Image PaintUfo(int kind, int size) { return PaintUfoImage(kind, size); }
Image PaintPirate(int kind, int size) { return PaintPirateImage(kind, size); }

void AddCraftArt(ArtTable& table) {
  table.push_back({"ship", [](int w, int) { return PaintShip(w); }, ArtKind::Sprite, 192});
  table.push_back({"ship_flame", [](int w, int) { return PaintShipFlame(w); }});
  for (int i = 0; i < 7; ++i) {
    table.push_back({"ufo_" + std::to_string(i), [i](int w, int) { return PaintUfo(i, w); }, ArtKind::Sprite, 192});
    table.push_back({"pirate_" + std::to_string(i), [i](int w, int) { return PaintPirate(i, w); }, ArtKind::Sprite, 192});
  }
  for (char letter : std::string("abcdefghik"))
    table.push_back({std::string("addon_") + letter, [letter](int w, int) { return PaintAddon(letter, w); }});
  table.push_back({"robot", [](int w, int) { return PaintRobot(w); }});
}

}  // namespace eng::sdl::art
