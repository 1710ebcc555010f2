/*
 * Unpacks a PNG held in memory without a zlib library. One pass over the chunks takes the size and
 * joins the IDAT data, a second joins the stored blocks' contents, and a third drops each row's
 * filter byte. Compressed blocks, filtered rows and other pixel formats give nullopt; checksums
 * are not compared.
 */
#pragma once
// Reads back the game's own PNG files (8-bit RGBA, zlib stored blocks), for tests that look at a
// screenshot's pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint32_t At(int x, int y) const {  // 0xRRGGBB
    // x must be below width and y below height. At width 540, pixel (1, 2) starts at byte (2 × 540
    // + 1) × 4 = 4324.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return (uint32_t{rgba[i]} << 16) | (uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
  }
};

// nullopt when the bytes are not such a file.
inline std::optional<Image> ReadStoredPng(const std::string& bytes) {
  auto u8 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  auto be32 = [&](size_t at) {
    return (uint32_t{u8(at)} << 24) | (uint32_t{u8(at + 1)} << 16) | (uint32_t{u8(at + 2)} << 8) | u8(at + 3);
  };
  if (bytes.size() < 8 || bytes.compare(1, 3, "PNG") != 0) return std::nullopt;
  Image image;
  std::string idat;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = be32(at);
    const std::string type = bytes.substr(at + 4, 4);
    // Length, type and checksum take 12 bytes around a chunk's data.
    if (at + 12 + length > bytes.size()) return std::nullopt;
    if (type == "IHDR") {
      image.width = static_cast<int>(be32(at + 8));
      image.height = static_cast<int>(be32(at + 12));
      // Eight bits per channel, colour type 6 (RGBA).
      if (u8(at + 16) != 8 || u8(at + 17) != 6) return std::nullopt;
    }
    if (type == "IDAT") idat += bytes.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw;
  bool last = false;
  // Starts past the two-byte zlib header. Each block has five bytes before its data: the flags,
  // the length with its low byte first (0x34 0x12 is 4660), and the length's complement.
  for (size_t at = 2; !last && at + 5 <= idat.size();) {
    const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(idat[i])); };
    if ((b(at) >> 1) != 0) return std::nullopt;  // only stored blocks
    last = b(at) & 1;
    const size_t length = b(at + 1) | (b(at + 2) << 8);
    raw += idat.substr(at + 5, length);
    at += 5 + length;
  }
  // One filter byte precedes each row's pixels, so width 540 takes 2161 bytes.
  const size_t row = static_cast<size_t>(image.width) * 4 + 1;
  if (image.width < 1 || raw.size() != row * static_cast<size_t>(image.height)) return std::nullopt;
  for (int y = 0; y < image.height; ++y) {
    if (raw[y * row] != 0) return std::nullopt;  // rows are written unfiltered
    image.rgba.insert(image.rgba.end(), raw.begin() + static_cast<long>(y * row + 1),
                      raw.begin() + static_cast<long>((y + 1) * row));
  }
  return image;
}

}  // namespace e2e
