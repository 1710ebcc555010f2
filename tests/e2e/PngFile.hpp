#pragma once
// Reads back the game's PNG files with the library that wrote them, for tests that look at a
// screenshot's pixels.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/Png.hpp"

namespace e2e {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint32_t At(int x, int y) const {  // 0xRRGGBB
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return (uint32_t{rgba[i]} << 16) | (uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
  }
};

// nullopt when the bytes are not a PNG file.
inline std::optional<Image> ReadPng(const std::string& bytes) {
  std::string error;
  std::optional<eng::sdl::PngImage> png = eng::sdl::DecodePng(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
  if (!png) return std::nullopt;
  return Image{png->width, png->height, std::move(png->rgba)};
}

}  // namespace e2e
