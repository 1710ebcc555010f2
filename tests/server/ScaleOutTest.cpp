// Several instances on one PostgreSQL database: they migrate at once, share the rate limits and the
// per-account caps, and a pool outlives a restart of the database. A database that does not answer
// is given up on within its deadline.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "ServerFixture.hpp"
#include "server/RateLimiter.hpp"

namespace servertest {
namespace {

using server::Store;

server::PostgresOptions Pool(int connections, int deadlineMs = 5000) {
  server::PostgresOptions options;
  options.connections = connections;
  options.deadlineMs = deadlineMs;
  return options;
}

class PostgresScaleOut : public testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<ScratchDatabase>(Engine::Postgres);
    ASSERT_TRUE(db_->Ready()) << "no PostgreSQL cluster: ctest starts one (fixture server_pg)";
  }
  // Instances, each with its own pool, started at once on the empty database.
  std::vector<std::unique_ptr<server::Database>> Instances(int count) {
    std::vector<std::unique_ptr<server::Database>> dbs(static_cast<size_t>(count));
    std::vector<std::thread> starting;
    std::atomic<int> migrated{0};
    for (auto& db : dbs)
      starting.emplace_back([&] {
        db = server::OpenDatabase(db_->Address(), Pool(2));
        if (Store(*db).Migrate() == Store::LatestSchemaVersion()) ++migrated;
      });
    for (auto& t : starting) t.join();
    EXPECT_EQ(migrated, count);
    return dbs;
  }
  // Runs `work` on every instance from many threads at once.
  template <class Work>
  static void AllAtOnce(std::vector<std::unique_ptr<server::Database>>& dbs, int threadsEach, Work work) {
    std::vector<std::thread> threads;
    for (auto& db : dbs)
      for (int i = 0; i < threadsEach; ++i)
        threads.emplace_back([&, d = db.get()] {
          Store store(*d);
          work(store);
        });
    for (auto& t : threads) t.join();
  }
  std::unique_ptr<ScratchDatabase> db_;
};

TEST_F(PostgresScaleOut, InstancesMigrateAtOnceAndEnforceOneCap) {
  auto dbs = Instances(6);
  Store first(*dbs[0]);
  const int64_t account = first.CreateAccount("alice", "hash", 1).value();
  std::atomic<int> codes{0}, achievements{0};
  AllAtOnce(dbs, 4, [&](Store& store) {
    for (int i = 0; i < 3; ++i) {
      codes += store.AddLinkCode(server::NewToken(), account, 1000, 1, 3);
      achievements += store.ReportProgress(account, server::NewToken().substr(0, 12), 50, 1, 16).has_value();
    }
  });
  EXPECT_EQ(codes, 3);
  EXPECT_EQ(achievements, 16);
}

TEST_F(PostgresScaleOut, RateLimitsAreOneForEveryInstance) {
  auto dbs = Instances(3);
  std::vector<std::unique_ptr<Store>> stores;
  std::vector<std::unique_ptr<server::RateLimiter>> limiters;
  for (auto& db : dbs) {
    stores.push_back(std::make_unique<Store>(*db));
    limiters.push_back(std::make_unique<server::RateLimiter>(0.001, 10, stores.back().get()));
  }
  std::atomic<int> allowed{0};
  std::vector<std::thread> threads;
  for (auto& limiter : limiters)
    for (int i = 0; i < 4; ++i)
      threads.emplace_back([&, l = limiter.get()] {
        for (int n = 0; n < 5; ++n) allowed += l->Allow("signin-account:victim");
      });
  for (auto& t : threads) t.join();
  EXPECT_EQ(allowed, 10);
}

TEST_F(PostgresScaleOut, APoolOutlivesItsConnectionsBeingCut) {
  auto db = server::OpenDatabase(db_->Address(), Pool(4));
  Store store(*db);
  store.Migrate();
  const std::string name = db_->Address().substr(db_->Address().rfind('/') + 1);
  // What a restart of the server does to every connection of an idle pool.
  const std::string ours = "FROM pg_stat_activity WHERE datname = '" + name + "'";
  PgExec(PostgresAdminUrl(), "DO $$BEGIN PERFORM pg_terminate_backend(pid) " + ours + "; WHILE EXISTS (SELECT 1 " + ours +
                                 ") LOOP PERFORM pg_sleep(0.01); PERFORM pg_stat_clear_snapshot(); END LOOP; END$$");
  std::atomic<int> failed{0};
  std::vector<std::thread> requests;
  for (int i = 0; i < 16; ++i)
    requests.emplace_back([&] {
      try {
        store.Ping();
      } catch (const server::DatabaseError& e) {
        ADD_FAILURE() << e.what();
        ++failed;
      }
    });
  for (auto& t : requests) t.join();
  EXPECT_EQ(failed, 0);
}

TEST_F(PostgresScaleOut, AStatementPastTheDeadlineIsGivenUp) {
  auto db = server::OpenDatabase(db_->Address(), Pool(1, 300));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(db->Transact(false, [](server::Transaction& tx) { tx.Query("SELECT pg_sleep(5)"); }),
               server::DatabaseUnavailable);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The connection given up on is replaced.
  EXPECT_NO_THROW(Store(*db).Ping());
}

// A server that takes the connection and never answers, as a frozen one does.
TEST(PostgresDeadline, AServerThatNeverAnswersIsGivenUp) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string url = "postgresql://nobody:x@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/none";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(server::OpenDatabase(url, Pool(1, 1000)), server::DatabaseUnavailable);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  ::close(listener);
}

}  // namespace
}  // namespace servertest
