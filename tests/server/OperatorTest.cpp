// What an operator meets: the database file's mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ServerFixture.hpp"

namespace servertest {
namespace {

TEST(SqliteFile, IsOwnerOnlyEvenWhenItWasNot) {
  apptest::TempDir dir;
  const std::filesystem::path file = dir.path() / "services.db";
  std::ofstream(file).close();
  ::chmod(file.c_str(), 0644);
  server::Store(*server::OpenDatabase(file.string())).Migrate();
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace servertest
