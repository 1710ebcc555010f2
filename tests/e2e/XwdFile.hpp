#pragma once
// Reads the window dumps of xwd (X Window Dump, the format of the X11 tools), for tests that look at
// the real window's pixels while it runs.
#include <cstdint>
#include <optional>
#include <string>

#include "PngFile.hpp"

namespace e2e {

// nullopt unless the bytes are a 24- or 32-bit ZPixmap dump (what xwd writes of a true-colour window).
inline std::optional<Image> ReadXwd(const std::string& bytes) {
  const auto word = [&](size_t index) -> uint32_t {  // the header is big-endian
    const size_t at = index * 4;
    if (at + 4 > bytes.size()) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  const uint32_t headerSize = word(0), version = word(1), format = word(2), width = word(4), height = word(5),
                 byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12), redMask = word(14),
                 greenMask = word(15), blueMask = word(16), colours = word(19);
  if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0)
    return std::nullopt;
  const size_t pixels = size_t{headerSize} + size_t{colours} * 12;
  if (pixels + size_t{bytesPerLine} * height > bytes.size()) return std::nullopt;
  const auto channel = [](uint32_t pixel, uint32_t mask) -> uint8_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    return static_cast<uint8_t>((pixel & mask) >> shift);
  };
  Image image{static_cast<int>(width), static_cast<int>(height), {}};
  image.rgba.reserve(size_t{width} * height * 4);
  const size_t step = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = pixels + size_t{y} * bytesPerLine + x * step;
      uint32_t pixel = 0;
      for (size_t i = 0; i < step; ++i) {
        const auto b = static_cast<uint8_t>(bytes[at + i]);
        pixel |= byteOrder == 0 ? uint32_t{b} << (8 * i) : uint32_t{b} << (8 * (step - 1 - i));
      }
      image.rgba.insert(image.rgba.end(),
                        {channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask), 255});
    }
  return image;
}

}  // namespace e2e
