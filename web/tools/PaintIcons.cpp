// Paints the site's icons with the game's own art: the ship over Earth on the star field.
//   orbalune_icons DIR   writes icon-192.png, icon-512.png and icon-maskable-512.png into DIR
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/sdl/ArtCatalog.hpp"
#include "platform/sdl/Screenshot.hpp"
#include "platform/sdl/art/ArtPainters.hpp"

namespace art = eng::sdl::art;

namespace {

// `inset`: the share of the edge the picture keeps clear (a maskable icon is cut to a circle or squircle).
eng::sdl::Pixels Paint(int size, float inset) {
  art::Image canvas(size, size);
  const art::Rgb deep = art::Hex(0x05060f), glow = art::Hex(0x1a2150);
  art::PaintOver(canvas, [&](art::PixelPos p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    return art::Paint(art::Mix(glow, deep, std::clamp(r * 1.6f, 0.0f, 1.0f)), 1.0f);
  });
  const art::Image stars = art::PaintStars(0, size, size);
  art::Composite(canvas, stars, {0, 0, 1, 0, 1});
  const float k = 1 - 2 * inset;
  art::Composite(canvas, art::PaintPlanet(art::Planet::Earth, size), {-0.22f * k, -0.24f * k, 0.62f * k, 0, 1});
  art::Composite(canvas, art::PaintShip(size), {0.12f * k, 0.14f * k, 0.5f * k, -30, 1});
  eng::sdl::Pixels pixels{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const art::Rgba c = canvas.At(x, y);  // opaque: the background covers every pixel
      auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
      pixels.argb[static_cast<size_t>(y) * size + x] =
          0xff000000u | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
    }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orbalune_icons DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  struct Icon {
    const char* name;
    int size;
    float inset;
  };
  for (const Icon& icon : {Icon{"icon-192.png", 192, 0.02f}, Icon{"icon-512.png", 512, 0.02f},
                           Icon{"icon-maskable-512.png", 512, 0.12f}}) {
    std::string why;
    if (!eng::sdl::WritePixelsPng(Paint(icon.size, icon.inset), dir / icon.name, why)) {
      std::cerr << "orbalune_icons: " << why << "\n";
      return 1;
    }
  }
  return 0;
}
