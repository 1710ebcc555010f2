#include "platform/sdl/Png.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using eng::sdl::Adler32;
using eng::sdl::Crc32;
using eng::sdl::EncodePng;

uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(255 - x);
    }
  return rgba;
}

TEST(Png, ChecksumsMatchTheirStandardCheckValues) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(Adler32({reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()}), 0x11E60398u);
}

// Walks the chunks: every CRC is right, IHDR says what was asked, and the stored deflate blocks
// give back the rows (filter byte 0 + pixels).
TEST(Png, ChunksAreWellFormedAndTheDataIsThePixels) {
  const int w = 200, h = 100;  // raw data over 65535 bytes: several stored blocks
  const std::vector<uint8_t> rgba = Gradient(w, h);
  const std::vector<uint8_t> png = EncodePng(w, h, rgba);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  std::vector<std::string> types;
  std::vector<uint8_t> idat;
  for (size_t at = 8; at < png.size();) {
    const uint32_t length = BE32(png, at);
    const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
    types.push_back(type);
    const auto typeAndData = std::span(png).subspan(at + 4, length + 4);
    EXPECT_EQ(BE32(png, at + 8 + length), Crc32(typeAndData)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(BE32(png, at + 8), static_cast<uint32_t>(w));
      EXPECT_EQ(BE32(png, at + 12), static_cast<uint32_t>(h));
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    if (type == "IDAT") idat.insert(idat.end(), png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + length));
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // zlib header, stored blocks, Adler-32 of the raw rows.
  ASSERT_GE(idat.size(), 6u);
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
  std::vector<uint8_t> raw;
  size_t at = 2;
  bool last = false;
  while (!last) {
    last = idat[at] & 1;
    ASSERT_EQ(idat[at] >> 1, 0) << "block type must be stored";
    const size_t len = idat[at + 1] | (idat[at + 2] << 8), nlen = idat[at + 3] | (idat[at + 4] << 8);
    ASSERT_EQ(len ^ 0xffff, nlen);
    raw.insert(raw.end(), idat.begin() + static_cast<long>(at) + 5, idat.begin() + static_cast<long>(at + 5 + len));
    at += 5 + len;
  }
  EXPECT_EQ(BE32(idat, at), Adler32(raw));
  ASSERT_EQ(raw.size(), static_cast<size_t>(h) * (w * 4 + 1));
  for (int y = 0; y < h; ++y) {
    const size_t row = static_cast<size_t>(y) * (w * 4 + 1);
    EXPECT_EQ(raw[row], 0);
    ASSERT_TRUE(std::equal(rgba.begin() + static_cast<long>(y) * w * 4, rgba.begin() + static_cast<long>(y + 1) * w * 4,
                           raw.begin() + static_cast<long>(row) + 1));
  }
}

// An independent decoder reads the file back to the same pixels (skipped without ImageMagick).
TEST(Png, ImageMagickReadsTheSamePixels) {
  if (std::system("convert -version 2>/dev/null | grep -q ImageMagick") != 0)
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  const int w = 37, h = 23;
  const std::vector<uint8_t> rgba = Gradient(w, h);
  const auto dir = std::filesystem::temp_directory_path();
  const auto png = dir / "orbalune_png_test.png", raw = dir / "orbalune_png_test.rgba";
  std::string error;
  ASSERT_TRUE(eng::sdl::WritePng(png, w, h, rgba, error)) << error;
  const std::string command = "convert '" + png.string() + "' -depth 8 'rgba:" + raw.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(raw, std::ios::binary);
  const std::vector<uint8_t> decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(decoded, rgba);
  std::filesystem::remove(png);
  std::filesystem::remove(raw);
}

TEST(Png, WriteFailuresSayWhereAndWhy) {
  std::string error;
  const std::vector<uint8_t> pixel{1, 2, 3, 4};
  EXPECT_FALSE(eng::sdl::WritePng("/nonexistent-dir/shot.png", 1, 1, pixel, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  EXPECT_FALSE(eng::sdl::WritePng(std::filesystem::temp_directory_path() / "x.png", 2, 2, pixel, error));
  EXPECT_NE(error.find("wrong size"), std::string::npos) << error;
}

}  // namespace
