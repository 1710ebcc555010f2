// Interface pictures: round icon buttons, the movement and skill buttons, the panel and button faces,
// the hammer of the rock screen. Icons are white-ish glyphs raised on a glassy disc.
#include <cmath>
#include <functional>
#include <string>

#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtShade.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

using Shape = std::function<float(V2)>;

const Material kDisc{0.07f, 0.5f, 0.42f, 0.45f};
const Material kGlyph{0.035f, 0.45f, 0.55f, 0.25f};

// The face colour also tints the halo when lit is set. glyph can stay at its default when
// RoundButton gets no shape.
struct ButtonLook {
  Rgb face, rim;
  Rgb glyph;
  bool lit = false;  // a glow round the disc
};

// A glassy disc with a metal rim, and a glyph raised on it.
Image RoundButton(int size, const ButtonLook& look, const Shape& glyph) {
  Image image(size, size);
  // Layers go down from back to front. This disc of radius 0.46 carries the rim colour, and the
  // 0.4 face laid over it leaves a ring 0.06 wide.
  Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.46f); }, look.rim, kDisc);
  Emboss(image, [](V2 p) { return SdCircle(p, {}, 0.4f); }, [&](V2 p) {
    // Vertical gradient: at p.y = 0.4 the mix is 0.02, nearly the lightened face, and at p.y =
    // -0.4 it is 0.98, nearly the darkened one.
    return Mix(Lighten(look.face, 0.25f), Scale(look.face, 0.6f), Clamp01(0.5f - p.y * 1.2f));
  }, Material{0.05f, 0.3f, 0.6f, 0.2f});
  // A nullptr argument becomes an empty function, which would throw if called; the planet buttons
  // use this to get a bare disc.
  if (glyph) Emboss(image, glyph, look.glyph, kGlyph);
  // Glass highlight over the upper half.
  PaintOver(image, [](const PixelPos& px) {
    // Dividing by six pixels instead of one turns the ellipse's edge into a wide soft ramp, and
    // the white peaks at 16 percent.
    const float d = SdEllipse(V2{px.x, px.y}, V2{-0.04f, 0.2f}, 0.3f, 0.16f);
    return Paint(Hex(0xffffff), Cover(d, px.pixel * 6) * 0.16f);
  });
  // Comes last because the halo is built from the finished coverage. The disc ends 0.04 short of
  // the picture's edge, about 7.7 pixels at size 192, which is the room the glow has.
  if (look.lit) AddHalo(image, 0.05f, look.face, 0.9f);
  return image;
}

const ButtonLook kBlue{Hex(0x1e4a8a), Hex(0x8aa0c0), Hex(0xf0f6ff)};

// ----- glyph shapes (picture units, inside a disc of radius 0.4) -----

float Arrow(V2 p, bool up) {
  // Mirroring the sample point mirrors the shape, so one set of coordinates serves both
  // directions.
  if (!up) p.y = -p.y;
  const float head = SdPolygon(p, {{0, 0.26f}, {0.22f, 0.0f}, {-0.22f, 0.0f}});
  const float stem = SdBox(p, V2{0, -0.1f}, V2{0.08f, 0.13f}, 0.02f);
  // min joins the two shapes. Subtracting 0.01 grows the outline by that much and rounds the outer
  // corners.
  return std::min(head, stem) - 0.01f;
}

float Gear(V2 p) {
  const float a = std::atan2(p.y, p.x), r = Length(p);
  // cos(8a) peaks eight times per turn, giving eight teeth. Smooth flattens the wave into
  // plateaus: at angle 0 the result is 1 and the radius 0.27, at 22.5 degrees it is 0 and the
  // radius 0.2.
  const float teeth = Smooth(0.25f, 0.45f, std::cos(a * 8) * 0.5f + 0.5f);
  const float outer = r - (0.2f + 0.07f * teeth);
  // max with a negated distance cuts a shape out, here the axle hole of radius 0.08.
  return std::max(outer, -(r - 0.08f));
}

float Cloud(V2 p) {
  // The box supplies the flat underside: it reaches down to y = -0.12, below the lowest point of
  // the three circles.
  return std::min({SdCircle(p, V2{-0.1f, 0.0f}, 0.1f), SdCircle(p, V2{0.05f, 0.05f}, 0.14f),
                   SdCircle(p, V2{0.17f, -0.02f}, 0.08f), SdBox(p, V2{0.03f, -0.06f}, V2{0.2f, 0.06f}, 0.05f)});
}

// A cloud with an arrow under it: up into the cloud (save), down out of it (load).
float CloudArrow(V2 p, bool up) {
  const float cloud = Cloud(p - V2{-0.03f, 0.1f});
  // Doubling the sample coordinates halves the arrow, so its head tip at 0.26 lands at -0.15 +
  // 0.13 = -0.02.
  const V2 q = (p - V2{0.0f, -0.15f}) * (1 / 0.5f);
  // The arrow's distance was measured in doubled coordinates. Halving it returns it to picture
  // units, so it compares correctly with the cloud and its edge keeps the same softness.
  return std::min(cloud, Arrow(q, up) * 0.5f);
}

float Speaker(V2 p) {
  const float body = SdPolygon(p, {{-0.22f, 0.07f}, {-0.12f, 0.07f}, {0.02f, 0.18f}, {0.02f, -0.18f}, {-0.12f, -0.07f}, {-0.22f, -0.07f}});
  auto arc = [&](float r) {
    const float ring = SdRing(p - V2{0.0f, 0}, {}, r, 0.025f);
    // Clips the ring to a wedge opening to the right: a point stays where x exceeds 0.06 + 0.3|y|,
    // so at y = 0.1 it needs x above 0.09.
    return std::max(ring, -(p.x - 0.06f) + std::fabs(p.y) * 0.3f);
  };
  return std::min({body, arc(0.13f), arc(0.22f)});
}

// The speaker struck out: its body and a cross where the waves were.
float SpeakerOff(V2 p) {
  const float body = SdPolygon(p, {{-0.22f, 0.07f}, {-0.12f, 0.07f}, {0.02f, 0.18f}, {0.02f, -0.18f}, {-0.12f, -0.07f}, {-0.22f, -0.07f}});
  // a to b is the falling stroke of the cross and c to d the rising one.
  const V2 a{0.08f, 0.09f}, b{0.24f, -0.09f}, c{0.08f, -0.09f}, d{0.24f, 0.09f};
  return std::min({body, SdSegment(p, a, b, 0.03f), SdSegment(p, c, d, 0.03f)});
}

float Share(V2 p) {
  // b is the hub on the left; both links start or end there.
  const V2 a{0.14f, 0.16f}, b{-0.16f, 0.0f}, c{0.14f, -0.16f};
  return std::min({SdCircle(p, a, 0.07f), SdCircle(p, b, 0.07f), SdCircle(p, c, 0.07f), SdSegment(p, a, b, 0.025f),
                   SdSegment(p, b, c, 0.025f)});
}

float Bars(V2 p) {
  // The corner radius 0.03 is just under the half height 0.035, so the bar ends come out almost
  // round.
  return std::min({SdBox(p, V2{0, 0.12f}, V2{0.2f, 0.035f}, 0.03f), SdBox(p, V2{0, 0}, V2{0.2f, 0.035f}, 0.03f),
                   SdBox(p, V2{0, -0.12f}, V2{0.2f, 0.035f}, 0.03f)});
}

float Podium(V2 p) {
  // Centre minus half height is -0.19 for the three blocks, which stands them on one ground line.
  // Changing a height means moving its centre too.
  return std::min({SdBox(p, V2{-0.14f, -0.1f}, V2{0.065f, 0.09f}, 0.015f), SdBox(p, V2{0, -0.03f}, V2{0.065f, 0.16f}, 0.015f),
                   SdBox(p, V2{0.14f, -0.13f}, V2{0.065f, 0.06f}, 0.015f), SdStar(p, V2{0, 0.21f}, 5, 0.03f, 0.065f)});
}

float Trophy(V2 p) {
  // The cup is a circle sliced flat at y = 0.2.
  const float cup = std::max(SdCircle(p, V2{0, 0.12f}, 0.15f), p.y - 0.2f);
  // Taking |x| draws both handles from one ring, and the clip drops the part nearer the middle
  // than 0.14, where the cup is.
  const float handles = std::max(SdRing(V2{std::fabs(p.x), p.y}, V2{0.14f, 0.1f}, 0.07f, 0.02f), -(std::fabs(p.x) - 0.14f));
  const float stem = SdBox(p, V2{0, -0.1f}, V2{0.03f, 0.08f}, 0.01f);
  const float base = SdBox(p, V2{0, -0.2f}, V2{0.12f, 0.03f}, 0.015f);
  return std::min({cup, handles, stem, base});
}

float Shield(V2 p) {
  // Curved sides meeting in a point, a notch of a ridge down the middle.
  const V2 q{std::fabs(p.x), p.y};
  // With x mirrored, a circle centred on the far side makes each flank. The half width is 0.2 at y
  // = 0.06 and about 0.005 at y = -0.26, which forms the point.
  const float side = SdCircle(q, V2{-0.16f, 0.06f}, 0.36f);
  const float body = std::max({side, q.y - 0.2f, -q.y - 0.26f});
  const float ridge = SdBox(p, V2{0, -0.02f}, V2{0.012f, 0.17f}, 0.01f);
  return std::max(body - 0.005f, -ridge);
}

// The 11 degree turn keeps any of the eight tips from pointing straight up.
float Burst(V2 p) { return SdStar(p, {}, 8, 0.1f, 0.27f, 11); }

float Spiral(V2 p) {
  const float r = Length(p), a = std::atan2(p.y, p.x);
  // The angle term runs from -1 to 1, so it jumps by exactly 2 where atan2 wraps and the fraction
  // shows no seam. Adding 10 keeps the argument positive, since fmod keeps the sign of its input.
  // The result is 0 at the middle of an arm and 0.5 midway between arms.
  const float arms = std::fabs(std::fmod(a / (2 * kPi) * 2 + r * 6 + 10, 1.0f) - 0.5f);  // two arms
  // Phase is not a distance, so it is scaled down before being clipped to radius 0.27. Arms fill
  // the 40 percent of the cycle where the value is below 0.2.
  return std::max((arms - 0.2f) * 0.25f, r - 0.27f);
}

float StopSquare(V2 p) { return SdBox(p, {}, V2{0.14f, 0.14f}, 0.04f); }

// A planet in the middle of the stop button: painted and laid on the disc.
Image PlanetButton(int size, Planet planet) {
  Image image = RoundButton(size, ButtonLook{Hex(0x102040), Hex(0x8aa0c0), {}}, nullptr);
  // The face disc is 0.8 across: Saturn's picture spans that whole width, the others leave a
  // margin.
  Composite(image, PaintPlanet(planet, size), Placement{0, 0, planet == Planet::Saturn ? 0.8f : 0.62f});
  return image;
}

// ----- stretchable faces: painted at the drawn size, corners keep their size -----

float CornerRadius(int w, int h) { return std::clamp(0.2f * static_cast<float>(std::min(w, h)), 4.0f, 26.0f); }

// Pixel-space rounded box with a border and a vertical gradient.
Image RoundedFace(int w, int h, Rgb top, Rgb bottom, float alpha, Rgb border, bool bevel) {
  Image image(w, h);
  // The radius is a fifth of the shorter side, held within 4..26 pixels: a 100 by 40 face gets 8,
  // a 300 by 200 face gets 26 instead of 40.
  const float r = CornerRadius(w, h), fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const V2 p{static_cast<float>(x) + 0.5f - fw / 2, static_cast<float>(y) + 0.5f - fh / 2};
      // The box is inset by one pixel on each side so the softened edge fits inside the image.
      const float d = SdBox(p, {}, V2{fw / 2 - 1, fh / 2 - 1}, r);
      // Coverage is already zero from d = 0.5, so skipped pixels simply stay transparent.
      if (d > 1) continue;
      const float t = (static_cast<float>(y) + 0.5f) / fh;
      Rgb c = Mix(top, bottom, t);
      // The product of a falling and a rising ramp is a sheen confined to the upper half: zero at
      // t = 0, about 0.46 at t = 0.25 and zero again from t = 0.5.
      if (bevel) c = Lighten(c, Smooth(0.5f, 0.0f, t) * Smooth(0.0f, 0.3f, t) * 0.25f);
      // Full border colour down to one pixel inside the outline, fading out by 2.5 pixels.
      const float rim = Smooth(2.5f, 1.0f, -d);
      c = Mix(c, border, rim);
      // The larger of alpha and rim keeps the border opaque even where a face is translucent.
      image.At(x, y) = Paint(c, Cover(d, 1) * std::max(alpha, rim));
    }
  return image;
}

Image PaintHammer(int size) {
  Image image(size, size);
  const V2 grip{-0.28f, -0.34f}, neck{0.14f, 0.18f};
  Emboss(image, [&](V2 p) { return SdSegment(p, grip, neck, 0.05f); }, [](V2 p) {
    // x - y is constant along the diagonal, so the streaks run roughly along the handle, and the
    // noise makes them waver.
    const float grain = 0.5f + 0.5f * std::sin((p.x - p.y) * 90 + Noise(p.x * 20, p.y * 20, 5) * 2);
    return Mix(Hex(0x7a4a22), Hex(0xb07a3e), grain);
  }, Material{0.04f, 0.2f, 0.4f, 0.3f});
  // The wrap starts at the same grip point but is thicker than the handle, 0.065 against 0.05, so
  // it hides the wood beneath.
  Emboss(image, [&](V2 p) { return SdSegment(p, grip, grip + V2{0.08f, 0.1f}, 0.065f); }, Hex(0x3a2418), kGlyph);
  Emboss(image, [](V2 p) {
    // The head lies across the handle: a striking face on one side, a tapered peen on the other.
    const V2 q = Rotate(p - V2{0.17f, 0.22f}, 39);
    const float block = SdBox(q, V2{0.04f, 0}, V2{0.14f, 0.085f}, 0.02f);
    const float face = SdBox(q, V2{0.2f, 0}, V2{0.04f, 0.1f}, 0.02f);
    const float peen = SdPolygon(q, {{-0.1f, 0.07f}, {-0.27f, 0.03f}, {-0.27f, -0.03f}, {-0.1f, -0.07f}});
    return std::min({block, face, peen});
  }, Hex(0xb8c2d0), Material{0.05f, 0.8f, 0.35f, 0.4f});
  return image;
}

}  // namespace

void AddInterfaceArt(ArtTable& table) {
  // The pictures added here are square: the painter gets the width and the height is ignored.
  auto add = [&](std::string name, std::function<Image(int)> paint) {
    table.push_back({std::move(name), [paint](int w, int) { return paint(w); }, ArtKind::Sprite, 192, false});
  };
  // Local variables, so the move buttons capture them by value; the stored painters outlive this
  // call.
  const ButtonLook unlit{Hex(0x23304a), Hex(0x6a7890), Hex(0x8a9ab8)};
  const ButtonLook lit{Hex(0x1a8ad8), Hex(0xc8e4ff), Hex(0xffffff), true};
  add("ui_move_up_0", [=](int s) { return RoundButton(s, unlit, [](V2 p) { return Arrow(p, true); }); });
  add("ui_move_up_1", [=](int s) { return RoundButton(s, lit, [](V2 p) { return Arrow(p, true); }); });
  add("ui_move_down_0", [=](int s) { return RoundButton(s, unlit, [](V2 p) { return Arrow(p, false); }); });
  add("ui_move_down_1", [=](int s) { return RoundButton(s, lit, [](V2 p) { return Arrow(p, false); }); });
  add("ui_stop_0", [](int s) { return RoundButton(s, ButtonLook{Hex(0x8a1e2a), Hex(0xd0a0a8), Hex(0xfff0f0)}, StopSquare); });
  // The order sets the names: Mars becomes ui_stop_1 and Uranus ui_stop_5.
  const Planet questPlanets[] = {Planet::Mars, Planet::Moon, Planet::Jupiter, Planet::Saturn, Planet::Uranus};
  for (int i = 0; i < 5; ++i) {
    const Planet planet = questPlanets[i];
    add("ui_stop_" + std::to_string(i + 1), [planet](int s) { return PlanetButton(s, planet); });
  }
  add("ui_bigbang", [](int s) { return RoundButton(s, ButtonLook{Hex(0xb0361a), Hex(0xf0c080), Hex(0xffe070)}, Burst); });
  add("ui_barrier", [](int s) { return RoundButton(s, ButtonLook{Hex(0x1a7a9a), Hex(0xa0e0f0), Hex(0xd8ffff)}, Shield); });
  add("ui_warp_earth", [](int s) {
    Image image = RoundButton(s, ButtonLook{Hex(0x0e2a50), Hex(0x80c0ff), {}}, nullptr);
    Composite(image, PaintPlanet(Planet::Earth, s), Placement{0, 0, 0.56f});
    Emboss(image, [](V2 p) {
      const float ring = SdRing(p, {}, 0.33f, 0.025f);
      // Opens a gap in the ring at the lower left by forcing points outside from -180 to about
      // -132 degrees. The ring spans radii 0.305 to 0.355, beyond the planet picture's half edge
      // of 0.28.
      return std::max(ring, std::atan2(p.y, p.x) < -2.3f ? 1.0f : -1.0f);
    }, Hex(0x9adfff), kGlyph);
    return image;
  });
  add("ui_warp", [](int s) { return RoundButton(s, ButtonLook{Hex(0x4a1a8a), Hex(0xc0a0f0), Hex(0xf0d8ff), true}, Spiral); });
  add("ui_gear", [](int s) { return RoundButton(s, kBlue, Gear); });
  add("ui_save", [](int s) { return RoundButton(s, kBlue, [](V2 p) { return CloudArrow(p, true); }); });
  add("ui_load", [](int s) { return RoundButton(s, kBlue, [](V2 p) { return CloudArrow(p, false); }); });
  add("ui_sound", [](int s) { return RoundButton(s, kBlue, Speaker); });
  add("ui_sound_off", [](int s) { return RoundButton(s, ButtonLook{Hex(0x3a3a48), Hex(0x9090a0), Hex(0xffb0a0)}, SpeakerOff); });
  add("ui_share", [](int s) { return RoundButton(s, ButtonLook{Hex(0x1a6a4a), Hex(0x90d0b0), Hex(0xf0fff8)}, Share); });
  add("ui_menu", [](int s) { return RoundButton(s, kBlue, Bars); });
  add("ui_leaderboard", [](int s) { return RoundButton(s, ButtonLook{Hex(0x6a4a10), Hex(0xe0c080), Hex(0xfff0c0)}, Podium); });
  add("ui_achievement", [](int s) { return RoundButton(s, ButtonLook{Hex(0x6a4a10), Hex(0xe0c080), Hex(0xffe070)}, Trophy); });
  // The hammer turns: its swing on the rock screen is an animated rotation.
  table.push_back({"hammer", [](int w, int) { return PaintHammer(w); }, ArtKind::Sprite, 192, true});
  // Both faces pass the real width and height on, which is how RoundedFace can choose corners for
  // the drawn shape.
  table.push_back({"ui_panel", [](int w, int h) {
                     return RoundedFace(w, h, Hex(0x141e3c), Hex(0x0a1026), 1.0f, Hex(0x4a6aa0), false);
                   }, ArtKind::Native, 0, false});
  table.push_back({"ui_button", [](int w, int h) {
                     return RoundedFace(w, h, Hex(0x3a7ad8), Hex(0x1a4a9a), 1.0f, Hex(0x9ac4ff), true);
                   }, ArtKind::Native, 0, false});
}

}  // namespace eng::sdl::art
