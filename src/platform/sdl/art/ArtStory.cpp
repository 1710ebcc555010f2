// The title screen and the four intro comic panels: why the ship leaves Earth.
#include <cmath>
#include <string>

#include "platform/sdl/art/ArtMath.hpp"
#include "platform/sdl/art/ArtPainters.hpp"
#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl::art {

namespace {

// Picture sizes for the parts laid into a scene: their size on the panel, but at most 512 pixels —
// the only parts that big are planets, which are soft enough to be stretched, and painting them at
// full size would hold the title screen's first frame for most of a second.
int PartSize(int w, float size) { return std::clamp(static_cast<int>(static_cast<float>(w) * size), 16, 512); }

void Lay(Image& canvas, const Image& part, float x, float y, float size, float angle = 0, float alpha = 1) {
  Composite(canvas, part, Placement{x, y, size, angle, alpha});
}

// A glowing streak behind something flying from (x0, y0) to (x1, y1) (canvas picture units).
void Streak(Image& canvas, V2 from, V2 to, float width, Rgb color) {
  const float aspect = static_cast<float>(canvas.height()) / static_cast<float>(canvas.width());
  PaintOver(canvas, [&](const PixelPos& px) {
    const V2 p{px.x, px.y * aspect}, a{from.x, from.y * aspect}, b{to.x, to.y * aspect};
    const V2 ba = b - a;
    const float t = Clamp01(Dot(p - a, ba) / Dot(ba, ba));
    const float d = Length(p - (a + ba * t));
    const float w = width * t;
    if (d > w * 2.5f + px.pixel) return Rgba{};
    return Paint(Lighten(color, t * 0.5f), Clamp01(1 - d / (w * 2.5f + 1e-4f)) * t * 0.8f);
  });
}

void Frame(Image& canvas) {
  const int w = canvas.width(), h = canvas.height();
  const int border = std::max(2, w / 90);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge < border) canvas.At(x, y) = Paint(edge < border / 2 ? Hex(0x0a0e1a) : Hex(0xe8ecf4), 1);
    }
}

Image Sky(int w, int h, int tile) { return PaintStars(tile, w, h); }

Image Ship(int w, float size) { return PaintShip(PartSize(w, size)); }
void ShipWithFlame(Image& canvas, float x, float y, float size, float angle, float flame) {
  const int w = canvas.width();
  const V2 back = Rotate(V2{0, -size * 0.62f * flame}, angle);
  const float aspect = static_cast<float>(w) / static_cast<float>(canvas.height());
  Lay(canvas, PaintShipFlame(PartSize(w, size * flame)), x + back.x, y + back.y * aspect, size * flame, angle);
  Lay(canvas, Ship(w, size), x, y, size, angle);
}

Image Title(int w, int h, const TextPainter& text) {
  Image canvas = Sky(w, h, 0);
  Lay(canvas, PaintPlanet(Planet::Earth, PartSize(w, 1.7f)), 0.0f, -0.62f, 1.7f, 0);
  Lay(canvas, PaintPlanet(Planet::Moon, PartSize(w, 0.22f)), 0.33f, 0.05f, 0.22f);
  const float meteors[][4] = {{-0.35f, 0.12f, 0.12f, 3}, {0.36f, 0.44f, 0.09f, 9}, {-0.3f, -0.12f, 0.07f, 5},
                              {0.22f, -0.2f, 0.06f, 12}};
  for (const auto& m : meteors)
    Lay(canvas, PaintMeteor(static_cast<int>(m[3]), PartSize(w, m[2])), m[0], m[1], m[2], m[0] * 90);
  Streak(canvas, V2{0.02f, -0.36f}, V2{0.02f, -0.12f}, 0.02f, Hex(0xffa040));
  ShipWithFlame(canvas, 0.02f, -0.05f, 0.34f, 0, 0.9f);
  if (text) {
    // The name in warm gold, outlined and glowing.
    const int height = std::max(8, w / 6);
    Image mask = text("Orbalune", height, true);
    Image name(mask.width() + height, mask.height() + height);
    const int pad = height / 2;
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x) {
        const float a = mask.At(x, y).a;
        const float t = static_cast<float>(y) / static_cast<float>(mask.height());
        name.At(x + pad, y + pad) = Paint(Mix(Hex(0xfff2b0), Hex(0xff8a20), Smooth(0.2f, 0.9f, t)), a);
      }
    AddHalo(name, 0.012f, Hex(0x40200a), 6.0f);
    AddHalo(name, 0.08f, Hex(0xff9a30), 0.9f);
    const float size = static_cast<float>(name.width()) / static_cast<float>(std::min(w, h));
    Image square(name.width(), name.width());
    Composite(square, name, Placement{0, 0, 1});
    // Composite maps a square picture; the name's box is wider than tall, so it sits centred in one.
    Lay(canvas, square, 0, 0.3f, size);
  }
  return canvas;
}

// 0: calm Earth; 1: a meteor storm closing in; 2: the ship launches; 3: out among the meteors.
Image Comic(int panel, int w, int h) {
  Image canvas = Sky(w, h, panel % 2);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  switch (panel) {
    case 0:
      Lay(canvas, PaintPlanet(Planet::Earth, PartSize(w, 0.9f)), 0.18f, -0.05f, 0.9f);
      Lay(canvas, PaintPlanet(Planet::Moon, PartSize(w, 0.16f)), -0.33f, 0.3f, 0.16f);
      Lay(canvas, Ship(w, 0.16f), -0.25f, -0.25f, 0.16f, 35);
      break;
    case 1: {
      Lay(canvas, PaintPlanet(Planet::Earth, PartSize(w, 0.8f)), -0.3f, -0.38f, 0.8f);
      const float rocks[][4] = {{0.1f, 0.05f, 0.14f, 2}, {0.3f, 0.25f, 0.11f, 9}, {-0.05f, 0.33f, 0.09f, 1},
                                {0.36f, -0.05f, 0.08f, 4}, {0.18f, 0.38f, 0.07f, 16}, {-0.2f, 0.15f, 0.06f, 11}};
      for (const auto& r : rocks) {
        const V2 at{r[0], r[1]}, from{r[0] + 0.25f, r[1] + 0.25f * aspect};
        Streak(canvas, from, at, r[2] * 0.35f, Hex(0xff7040));
        Lay(canvas, PaintMeteor(static_cast<int>(r[3]), PartSize(w, r[2])), r[0], r[1], r[2], r[0] * 200);
      }
      // A red alarm wash over the whole panel.
      PaintOver(canvas, [](const PixelPos& px) { return Paint(Hex(0xff2020), 0.06f + 0.08f * Smooth(0.2f, 0.7f, Length(V2{px.x, px.y}))); });
      break;
    }
    case 2:
      Lay(canvas, PaintPlanet(Planet::Earth, PartSize(w, 1.8f)), 0, -0.95f, 1.8f);
      Streak(canvas, V2{0, -0.45f}, V2{0, -0.05f}, 0.035f, Hex(0xffa040));
      ShipWithFlame(canvas, 0, 0.12f, 0.32f, 0, 1.3f);
      break;
    default: {
      ShipWithFlame(canvas, 0, -0.28f, 0.24f, 0, 0.8f);
      for (float x : {-0.05f, 0.05f}) {
        const Image shot = PaintBullet(0, PartSize(w, 0.06f));
        for (int i = 1; i <= 3; ++i) Lay(canvas, shot, x, -0.12f + 0.12f * static_cast<float>(i), 0.06f);
      }
      const float rocks[][4] = {{-0.3f, 0.3f, 0.14f, 8}, {0.28f, 0.18f, 0.12f, 13}, {0.02f, 0.4f, 0.1f, 6},
                                {-0.36f, -0.05f, 0.09f, 15}, {0.36f, -0.18f, 0.08f, 10}};
      for (const auto& r : rocks)
        Lay(canvas, PaintMeteor(static_cast<int>(r[3]), PartSize(w, r[2])), r[0], r[1], r[2], r[1] * 300);
      Lay(canvas, PaintExplosion(PartSize(w, 0.2f)), 0.05f, 0.3f, 0.2f);
      Lay(canvas, PaintPlanet(Planet::Mars, PartSize(w, 0.2f)), 0.33f, 0.4f, 0.2f);
      break;
    }
  }
  Frame(canvas);
  return canvas;
}

}  // namespace

void AddStoryArt(ArtTable& table, const TextPainter& text) {
  table.push_back({"ui_title", [text](int w, int h) { return Title(w, h, text); }, ArtKind::Native, 0, false});
  for (int i = 0; i < 4; ++i)
    table.push_back({"ui_comic_" + std::to_string(i), [i](int w, int h) { return Comic(i, w, h); }, ArtKind::Native, 0,
                     false});
}

}  // namespace eng::sdl::art
