// Build-time helper for the installed desktop game: paints the application icon with the game's own
// art code and writes the manual page from the command line's own help.
//   orbalune-assets icon SIZE FILE.png
//   orbalune-assets man DATE FILE.6
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/ManPage.hpp"
#include "platform/sdl/Png.hpp"
#include "platform/sdl/art/ArtPainters.hpp"

namespace {

using namespace eng::sdl::art;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The ship, turned to climb to the upper right, over a disc of deep space with a few stars.
Image PaintIcon(int size) {
  Image icon(size, size);
  const float s = static_cast<float>(size);
  const float pixel = 1.0f / s;
  const Image stars = PaintStars(0, size, size);
  const float starShow = Clamp01((s - 32) / 96);
  const Rgb inner = Hex(0x1d2b5c), outer = Hex(0x070a1c), rim = Hex(0x5a8cff);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) / s - 0.5f, py = 0.5f - (static_cast<float>(y) + 0.5f) / s;
      const float r = std::sqrt(px * px + py * py);
      const float cover = Clamp01((0.47f - r) / pixel + 0.5f);
      if (cover <= 0) continue;
      Rgba c = Paint(Mix(inner, outer, Clamp01(r / 0.47f)), 1);
      const Rgba star = stars.At(x, y);  // at the smallest sizes the stars would only be noise
      c = Over({star.r * starShow, star.g * starShow, star.b * starShow, star.a * starShow}, c);
      const float ring = Clamp01(1 - std::fabs(r - 0.455f) / std::max(0.012f, 1.5f * pixel));
      c = Over(Paint(rim, 0.8f * ring), c);
      icon.At(x, y) = {c.r * cover, c.g * cover, c.b * cover, c.a * cover};
    }
  // The ship fills most of the disc, painted large enough for its details and sampled down.
  const int shipSize = std::max(64, size * 2);
  const Image ship = PaintShip(shipSize);
  const float turn = -0.6f, cs = std::cos(turn), sn = std::sin(turn), scale = 1.0f / 0.82f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Icon point → ship picture point (turned back, scaled), then ship pixels.
      const float px = (static_cast<float>(x) + 0.5f) / s - 0.5f, py = 0.5f - (static_cast<float>(y) + 0.5f) / s;
      const float qx = (cs * px + sn * py) * scale, qy = (-sn * px + cs * py) * scale;
      if (std::fabs(qx) > 0.5f || std::fabs(qy) > 0.5f) continue;
      // Average a few samples: the ship is painted at twice the icon's size or more.
      Rgba sum{};
      const float step = static_cast<float>(shipSize) / s;
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const float sx = (qx + 0.5f) * static_cast<float>(shipSize) + (static_cast<float>(i) - 0.5f) * step * 0.5f;
          const float sy = (0.5f - qy) * static_cast<float>(shipSize) + (static_cast<float>(j) - 0.5f) * step * 0.5f;
          const Rgba c = ship.Sample(sx, sy);
          sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4, sum.a + c.a / 4};
        }
      icon.At(x, y) = Over(sum, icon.At(x, y));
    }
  return icon;
}

int WriteIcon(int size, const std::string& file) {
  const Image icon = PaintIcon(size);
  std::vector<uint8_t> rgba;
  rgba.reserve(icon.pixels().size() * 4);
  for (const Rgba& c : icon.pixels()) {  // premultiplied → straight
    const float a = Clamp01(c.a);
    const auto channel = [a](float v) { return static_cast<uint8_t>(std::lround(a > 0 ? Clamp01(v / a) * 255 : 0)); };
    rgba.insert(rgba.end(), {channel(c.r), channel(c.g), channel(c.b), static_cast<uint8_t>(std::lround(a * 255))});
  }
  std::string error;
  if (!eng::sdl::WritePng(file, size, size, rgba, error)) {
    std::cerr << "orbalune-assets: " << error << '\n';
    return 1;
  }
  return 0;
}

int WriteManPage(const std::string& date, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << app::ManPage(date);
  out.close();
  if (!out) {
    std::cerr << "orbalune-assets: cannot write " << file << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "icon") {
    const int size = std::atoi(args[1].c_str());
    if (size >= 16 && size <= 1024) return WriteIcon(size, args[2]);
  }
  if (args.size() == 3 && args[0] == "man") return WriteManPage(args[1], args[2]);
  std::cerr << "usage: orbalune-assets icon SIZE FILE.png | man DATE FILE\n";
  return 2;
}
