#include "app/DataDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "Env.hpp"
#include "TempDir.hpp"

namespace {

using apptest::Env;

TEST(DataDirectory, GivenThenXdgThenHome) {
  Env xdg("XDG_DATA_HOME", "/xdg");
  Env home("HOME", "/home/pilot");
  EXPECT_EQ(app::ResolveDataDirectory(std::filesystem::path("/given")), "/given");
  EXPECT_EQ(app::ResolveDataDirectory(std::nullopt), "/xdg/orbalune");
  Env relative("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored, as the base-directory rules say
  EXPECT_EQ(app::ResolveDataDirectory(std::nullopt), "/home/pilot/.local/share/orbalune");
}

TEST(DataDirectory, NoHomeAtAllIsAClearError) {
  Env xdg("XDG_DATA_HOME", nullptr);
  Env home("HOME", nullptr);
  EXPECT_THROW(app::ResolveDataDirectory(std::nullopt), std::runtime_error);
}

// A relative HOME would put the data under whatever directory the game was started in.
TEST(DataDirectory, ARelativeHomeIsRefusedAsNoHome) {
  Env xdg("XDG_DATA_HOME", nullptr);
  Env home("HOME", "relative/home");
  try {
    app::ResolveDataDirectory(std::nullopt);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("HOME (relative/home) is not an absolute path"), std::string::npos);
  }
  EXPECT_EQ(app::ResolveDataDirectory(std::filesystem::path("rel/given")), "rel/given");  // asked for
}

// Others who can write the directory could change the saved game: the player's own directory is made
// private with a note, nothing is said for one that already is.
TEST(DataDirectory, AGroupOrWorldWritableDirectoryIsMadePrivate) {
  apptest::TempDir temp;
  const auto dir = temp.path() / "shared";
  std::filesystem::create_directories(dir);
  for (const auto mode : {std::filesystem::perms::all, std::filesystem::perms::owner_all | std::filesystem::perms::group_all}) {
    std::filesystem::permissions(dir, mode);
    const std::string note = app::EnsureDataDirectory(dir);
    EXPECT_NE(note.find("was writable by others"), std::string::npos) << note;
    EXPECT_EQ(std::filesystem::status(dir).permissions() & (std::filesystem::perms::group_write | std::filesystem::perms::others_write),
              std::filesystem::perms::none);
    EXPECT_TRUE((std::filesystem::status(dir).permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none);
  }
  EXPECT_EQ(app::EnsureDataDirectory(dir), "");
}

TEST(DataDirectory, CreatedOwnerOnlyWithItsParents) {
  apptest::TempDir temp;
  const auto dir = temp.path() / "share" / "orbalune";
  app::EnsureDataDirectory(dir);
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  app::EnsureDataDirectory(dir);  // an existing one is fine
  std::ofstream(temp.path() / "file") << "x";
  EXPECT_THROW(app::EnsureDataDirectory(temp.path() / "file"), std::runtime_error);
}

}  // namespace
