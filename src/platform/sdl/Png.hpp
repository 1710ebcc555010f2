#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace eng::sdl {

// PNG files of 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel). The image data is zlib
// stored-block deflate: no compression, no dependency, read by every decoder.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
// Writes the file; false with a message naming the path and the reason on failure.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba,
              std::string& error);

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
uint32_t Adler32(std::span<const uint8_t> bytes);

}  // namespace eng::sdl
