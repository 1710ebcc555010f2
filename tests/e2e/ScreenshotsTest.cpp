// End to end: scripts/screenshots.sh renders every screen it names, each a whole picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "PngFile.hpp"
#include "RunBinary.hpp"

namespace {

TEST(Screenshots, TheScriptRendersEveryScreen) {
  apptest::TempDir dir;
  const e2e::Outcome r = e2e::RunProgram({ORBALUNE_REPO_DIR "/scripts/screenshots.sh", dir.path().string()},
                                         {std::string("ORBALUNE=") + ORBALUNE_BINARY});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name :
       {"title", "comic", "live", "upgrades", "rock", "quest", "late", "warp", "settings"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = dir.path() / (std::string(name) + ".png");
    const std::optional<e2e::Image> image = e2e::ReadPng(e2e::ReadFile(file));
    // A picture that was not written reads as empty text and fails here, before file_size would
    // throw for it.
    ASSERT_TRUE(image);
    EXPECT_LT(std::filesystem::file_size(file), 1'000'000u) << "the PNG is not compressed";
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // Looks at every fourth pixel both ways, 135 × 240 samples, and keeps the top four bits of
    // each channel: 0x123456 counts as 0x103050, so faint differences in shade do not pass for a
    // drawn picture.
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height; y += 4)
      for (int x = 0; x < image->width; x += 4) colours.insert(image->At(x, y) & 0xf0f0f0);
    EXPECT_GT(colours.size(), 48u) << "close to blank";
  }
}

}  // namespace
