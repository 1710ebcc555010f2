// What an operator meets: the config file beside the flags, the database password kept off the
// command line, backup and restore of an SQLite database, the database file's mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ServerFixture.hpp"
#include "server/DatabaseSecrets.hpp"
#include "server/ServerMain.hpp"

namespace servertest {
namespace {

struct Ran {
  int status;
  std::string out, err;
};

Ran Services(std::vector<std::string> args) {
  args.insert(args.begin(), "orbalune-services");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = server::ServerMain(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// An SQLite database with one account.
std::string DatabaseWith(const std::filesystem::path& file, const std::string& name) {
  server::InitCrypto();
  auto db = server::OpenDatabase(file.string());
  server::Store store(*db);
  store.Migrate();
  store.CreateAccount(name, "hash", 1);
  return file.string();
}

TEST(Operator, BackupAndRestoreAnSqliteDatabase) {
  apptest::TempDir dir;
  const std::string db = DatabaseWith(dir.path() / "services.db", "alice");
  const std::string copy = (dir.path() / "copy.db").string();
  const Ran backup = Services({"backup", copy, "--db", db});
  ASSERT_EQ(backup.status, 0) << backup.err;
  struct stat st{};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    auto opened = server::OpenDatabase(db);
    server::Store store(*opened);
    store.DeleteAccount(store.FindAccount("alice")->id);
  }
  const Ran restore = Services({"--db", db, "restore", copy});
  ASSERT_EQ(restore.status, 0) << restore.err;
  auto opened = server::OpenDatabase(db);
  EXPECT_TRUE(server::Store(*opened).FindAccount("alice"));

  Write(dir.path() / "not.db", "not a database");
  for (const std::string& bad : {(dir.path() / "not.db").string(), (dir.path() / "missing.db").string()})
    EXPECT_NE(Services({"--db", db, "restore", bad}).status, 0) << bad;
  EXPECT_TRUE(server::Store(*opened).FindAccount("alice"));
  EXPECT_EQ(Services({"--db", "postgresql://u@127.0.0.1/db", "backup", copy}).status, 2);
}

TEST(Operator, TheConfigFileSetsWhatNoFlagDoes) {
  apptest::TempDir dir;
  const std::string db = DatabaseWith(dir.path() / "services.db", "alice");
  const std::string config = (dir.path() / "services.toml").string(), copy = (dir.path() / "copy.db").string();
  Write(config, "db = \"" + db + "\"\nrate_signin = 2\nallow-origin = [\"https://a.example\", \"https://b.example\"]\n");
  const Ran fromFile = Services({"--config", config, "backup", copy});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_NE(fromFile.out.find(db), std::string::npos);
  // A flag wins over the file.
  const std::string other = DatabaseWith(dir.path() / "other.db", "bob");
  ASSERT_EQ(Services({"--config", config, "--db", other, "backup", copy}).status, 0);
  auto opened = server::OpenDatabase(copy);
  EXPECT_TRUE(server::Store(*opened).FindAccount("bob"));

  struct Case {
    std::string text, named;
  } refused[] = {{"dbb = \"x\"\n", "dbb"}, {"[server]\ndb = \"x\"\n", "server"}, {"db = \n", "TOML"}};
  for (const Case& c : refused) {
    Write(config, c.text);
    const Ran r = Services({"--config", config, "backup", copy});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
  EXPECT_EQ(Services({"--config", (dir.path() / "none.toml").string(), "backup", copy}).status, 2);
}

TEST(Operator, ThePostgresPasswordStaysOffTheCommandLine) {
  const Ran r = Services({"--db", "postgresql://orbalune:s3cret@127.0.0.1:5432/db"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--db-password-file"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("s3cret"), std::string::npos);

  apptest::TempDir dir;
  Write(dir.path() / "password", "from the file\n");
  EXPECT_EQ(server::DatabasePassword((dir.path() / "password").string()), "from the file");
  EXPECT_THROW(server::DatabasePassword((dir.path() / "none").string()), std::runtime_error);
  ::setenv("ORBALUNE_DB_PASSWORD", "from the environment", 1);
  EXPECT_EQ(server::DatabasePassword(""), "from the environment");
  ::unsetenv("ORBALUNE_DB_PASSWORD");
}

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
