#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng::sdl {

// PNG files of 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel), compressed by libpng for speed
// rather than size (they are screenshots). A build
// without libpng (ORBALUNE_HAVE_LIBPNG unset, the browser's) has no PNG files: encoding and writing
// fail with a message saying so.

// The file's bytes; empty (with the reason in `error`) on failure.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba, std::string& error);
// Writes the file; false with a message naming the path and the reason on failure.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error);

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // 8-bit RGBA, whatever the file's own format was
};
// Decodes any PNG file's bytes to RGBA; nullopt (with the reason) when they are not a readable PNG.
std::optional<PngImage> DecodePng(std::span<const uint8_t> bytes, std::string& error);

}  // namespace eng::sdl
