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
