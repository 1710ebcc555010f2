// End to end: the game installed with cmake --install plays from its prefix, and a machine without a
// Korean font gets a clear message.
#include <gtest/gtest.h>

#include <filesystem>

#include "PngFile.hpp"
#include "RunBinary.hpp"

namespace {

namespace fs = std::filesystem;

// Installed into a scratch prefix, the game finds its data beside itself (not in the sources), and
// --scene still overrides it.
TEST(Install, TheInstalledGamePlaysFromItsPrefix) {
  apptest::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const e2e::Outcome install =
      e2e::RunProgram({ORBALUNE_CMAKE, "--install", ORBALUNE_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  const fs::path game = prefix / "bin/orbalune";
  for (const char* file : {"bin/orbalune", "share/orbalune/scene.toml", "share/man/man6/orbalune.6.gz",
                           "share/icons/hicolor/48x48/apps/io.orbalune.Orbalune.png",
                           "share/applications/io.orbalune.Orbalune.desktop",
                           "share/metainfo/io.orbalune.Orbalune.metainfo.xml"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;

  const fs::path shot = dir.path() / "shot.png";
  const e2e::Outcome run = e2e::RunProgram({game.string(), "--headless", "--seconds", "30", "--autostart", "--data-dir",
                                            (dir.path() / "data").string(), "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(fs::file_size(shot), 1'000'000u);
  const std::optional<e2e::Image> image = e2e::ReadPng(e2e::ReadFile(shot));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);

  // An edited copy given with --scene is read instead of the installed data.
  const fs::path edited = dir.path() / "edited.toml";
  e2e::WriteFile(edited, e2e::ReadFile(prefix / "share/orbalune/scene.toml") + "\n[this is not toml\n");
  const e2e::Outcome overridden = e2e::RunProgram({game.string(), "--headless", "--seconds", "1", "--data-dir",
                                                   (dir.path() / "data").string(), "--scene", edited.string()});
  EXPECT_EQ(overridden.exitCode, 2);
  EXPECT_NE(overridden.err.find(edited.string()), std::string::npos) << overridden.err;

  // Without its installed data the game says where it looked: its prefix, not the build or the sources.
  fs::remove(prefix / "share/orbalune/scene.toml");
  const e2e::Outcome missing = e2e::RunProgram(
      {game.string(), "--headless", "--seconds", "1", "--data-dir", (dir.path() / "data").string()});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find((prefix / "share/orbalune/scene.toml").string()), std::string::npos) << missing.err;
}

// With no font for Korean on the system, drawing stops with what to install.
TEST(Install, NoKoreanFontIsAClearError) {
  apptest::TempDir dir;
  const fs::path config = dir.path() / "fonts.conf";
  e2e::WriteFile(config, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig><dir>" + (dir.path() / "no-fonts").string() + "</dir><cachedir>" +
                             (dir.path() / "cache").string() + "</cachedir></fontconfig>\n");
  const e2e::Outcome run = e2e::RunGame({"--headless", "--seconds", "1", "--data-dir", (dir.path() / "data").string(),
                                         "--screenshot", (dir.path() / "shot.png").string()},
                                        {"FONTCONFIG_FILE=" + config.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no Korean font found"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("apt-get install fonts-nanum"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.path() / "shot.png"));
}

}  // namespace
