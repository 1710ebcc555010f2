/*
 * Round-trips RGBA pixels through the PNG encoder and decoder, in memory and through a file, and
 * checks that bad input is refused with a useful message. Gradient supplies pictures whose four
 * channels all vary, so swapped channels, shifted rows or lost alpha show up as a mismatch.
 */
#include "platform/sdl/Png.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using eng::sdl::DecodePng;
using eng::sdl::EncodePng;

std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The casts keep the low 8 bits, so the ramps wrap: x = 37 gives 259, stored as 3. In the
      // 540 wide picture alpha reaches 0 at x = 255 while the colours there are not all 0, so
      // colour under full transparency must survive too.
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(255 - x);
    }
  return rgba;
}

// Every pixel and its alpha come back, for one pixel, odd widths and a full portrait screen.
TEST(Png, DecodesToTheSamePixels) {
  for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {200, 100}, {540, 960}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::vector<uint8_t> rgba = Gradient(w, h);
    std::string error;
    const std::vector<uint8_t> png = EncodePng(w, h, rgba, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    const auto decoded = DecodePng(png, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    EXPECT_TRUE(decoded->rgba == rgba);
  }
}

// The image data is compressed: a screen of mostly one colour is a small file, not 4 bytes a pixel.
TEST(Png, IsCompressed) {
  const int w = 540, h = 960;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 2] = 40, rgba[i + 3] = 255;  // deep blue space
  // 4099 shares no factor with 518400 (540 x 960), so the 500 stars land on 500 different pixels,
  // each with its red byte at 255.
  for (int i = 0; i < 500; ++i) rgba[(static_cast<size_t>(i) * 4099 % (w * h)) * 4] = 255;  // stars
  std::string error;
  const std::vector<uint8_t> png = EncodePng(w, h, rgba, error);
  ASSERT_FALSE(png.empty()) << error;
  // The raw picture is 2,073,600 bytes, so the file must stay under 41,472.
  EXPECT_LT(png.size(), rgba.size() / 50);
}

TEST(Png, ReadingRefusesWhatIsNotAPng) {
  std::string error;
  const std::vector<uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_FALSE(DecodePng(text, error));
  EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;
  std::vector<uint8_t> png = EncodePng(37, 23, Gradient(37, 23), error);
  png.resize(png.size() / 2);  // cut off in the image data
  // Without this, the message of the first refusal could satisfy the last check.
  error.clear();
  EXPECT_FALSE(DecodePng(png, error));
  EXPECT_FALSE(error.empty());
}

TEST(Png, WriteFailuresSayWhereAndWhy) {
  std::string error;
  const std::vector<uint8_t> pixel{1, 2, 3, 4};
  EXPECT_FALSE(eng::sdl::WritePng("/nonexistent-dir/shot.png", 1, 1, pixel, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  // The directory is writable here, so the size is what must be refused: 2 x 2 needs 16 bytes and
  // pixel holds 4.
  EXPECT_FALSE(eng::sdl::WritePng(std::filesystem::temp_directory_path() / "x.png", 2, 2, pixel, error));
  EXPECT_NE(error.find("wrong size"), std::string::npos) << error;
}

TEST(Png, WrittenFileReadsBack) {
  // The process id keeps test runs going at the same time out of each other's file.
  const auto path = std::filesystem::temp_directory_path() / ("orbalune_png_test_" + std::to_string(::getpid()) + ".png");
  const std::vector<uint8_t> rgba = Gradient(64, 48);
  std::string error;
  ASSERT_TRUE(eng::sdl::WritePng(path, 64, 48, rgba, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  const auto decoded = DecodePng(bytes, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_TRUE(decoded->rgba == rgba);
}

}  // namespace
