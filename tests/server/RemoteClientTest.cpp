// The game's remote game services against a real server: the saved game through the interface the
// game uses, completions in later frames, a revoked sign-in, and a server that goes away and comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "ServerFixture.hpp"
#include "platform/RemoteGameServices.hpp"
#include "platform/net/HttpWorker.hpp"

namespace servertest {
namespace {

using eng::RequestStatus;
using eng::SavedGame;

class RemoteClientTest : public testing::Test {
 protected:
  RemoteClientTest() : db_(Engine::Sqlite) {}

  // Port 0 takes a free port; a given port brings a server back where an existing client looks for
  // it. The new server is built before the assignment destroys the old one, so server_ has to be
  // reset before its port is used again.
  void StartServer(int port = 0) {
    server::ServerConfig config = RunningServer::Loose();
    config.port = port;
    server_ = std::make_unique<RunningServer>(db_.Address(), config);
    url_ = server_->url();
  }

  std::unique_ptr<eng::RemoteGameServices> Client(const std::string& token, bool wait = false) {
    eng::RemoteGameServicesOptions options;
    options.server = url_;
    options.account = "alice";
    options.token = token;
    options.waitForAnswers = wait;
    options.signInRetrySeconds = 0.05;
    options.leaderboards = {{"orbalune_lb_best_distance", "최고 거리 (광년)"}};
    auto client = std::make_unique<eng::RemoteGameServices>(options, std::make_unique<eng::HttpWorker>(url_, 1, 3));
    client->Initialize({true});
    client->Activate();
    return client;
  }

  // Pumps as frames would until `done` holds (or 10 s pass); the number of pumps it took.
  static int PumpUntil(eng::GameServices& services, const std::function<bool()>& done) {
    // A steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int pumps = 0;
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      services.Pump(0.005);
      ++pumps;
      // Gives the HTTP worker and the server's threads time to run between two pumps.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // `done` is asked once more here, so it must have no side effects. The failure is not fatal:
    // the callers go on and return a value of their own.
    EXPECT_TRUE(done()) << "no completion within 10 s";
    return pumps;
  }

  static bool SignIn(eng::GameServices& services) {
    // Empty means no answer yet, which a plain bool could not tell from a refusal.
    std::optional<bool> result;
    services.Authenticate([&](bool ok) { result = ok; });
    PumpUntil(services, [&] { return result.has_value(); });
    return result.value_or(false);
  }

  static std::pair<RequestStatus, SavedGame> Open(eng::GameServices& services) {
    std::optional<std::pair<RequestStatus, SavedGame>> result;
    services.OpenWithAutomaticConflictResolution("Orbalune", eng::DataSource::ReadCacheOrNetwork,
                                                 eng::ConflictStrategy::UseLongestPlaytime,
                                                 [&](RequestStatus s, SavedGame g) { result.emplace(s, g); });
    PumpUntil(services, [&] { return result.has_value(); });
    // Without a completion the result is InternalError, a status none of these tests expects, so a
    // lost callback cannot pass for a time-out or a refused token.
    return result.value_or(std::pair{RequestStatus::InternalError, SavedGame{}});
  }

  static RequestStatus Commit(eng::GameServices& services, const SavedGame& game, const std::vector<uint8_t>& bytes,
                              int64_t playedMs) {
    std::optional<RequestStatus> result;
    // The fixed description is what the first test reads back after reopening. The saved game
    // handed to the callback is dropped; tests that want the new state open again.
    services.CommitUpdate(game, services.BuildUpdate(std::chrono::milliseconds(playedMs), "Saved game at noon"), bytes,
                          [&](RequestStatus s, SavedGame) { result = s; });
    PumpUntil(services, [&] { return result.has_value(); });
    return result.value_or(RequestStatus::InternalError);
  }

  // Declared before server_, so it is destroyed after it and the database is still there while the
  // server shuts down.
  ScratchDatabase db_;
  std::unique_ptr<RunningServer> server_;
  std::string url_;
};

TEST_F(RemoteClientTest, TheSavedGameGoesToTheServerAndComesBack) {
  StartServer();
  const std::string token = server_->NewAccount("alice");
  auto services = Client(token);
  // Initialize and Activate have run in Client, yet the player does not count as signed in before
  // Authenticate is answered.
  EXPECT_FALSE(services->IsAuthenticated());
  ASSERT_TRUE(SignIn(*services));
  EXPECT_EQ(services->PlayerName(), "alice");

  auto [status, game] = Open(*services);
  ASSERT_EQ(status, RequestStatus::Success);
  EXPECT_TRUE(game.isOpen);
  EXPECT_EQ(game.totalPlaytime.count(), 0);
  // 43,200,000 ms is 12 hours, the time of day that "noon" in the description stands for.
  ASSERT_EQ(Commit(*services, game, Record(1234.5), 43'200'000), RequestStatus::Success);

  auto [again, reopened] = Open(*services);
  ASSERT_EQ(again, RequestStatus::Success);
  EXPECT_EQ(reopened.totalPlaytime.count(), 43'200'000);
  EXPECT_EQ(reopened.description, "Saved game at noon");
  std::optional<std::vector<uint8_t>> read;
  services->ReadBinaryData(reopened, [&](RequestStatus s, std::vector<uint8_t> bytes) {
    EXPECT_EQ(s, RequestStatus::Success);
    read = std::move(bytes);
  });
  PumpUntil(*services, [&] { return read.has_value(); });
  // Compares the optional itself, so a read that never completed fails here instead of being
  // dereferenced.
  EXPECT_EQ(read, Record(1234.5));
  // A spent handle is refused without asking the server.
  EXPECT_EQ(Commit(*services, SavedGame{"Orbalune", "", {}, false, 1}, Record(1), 1), RequestStatus::BadInputError);
}

TEST_F(RemoteClientTest, CompletionsComeInALaterFrameInRequestOrder) {
  StartServer();
  const std::string token = server_->NewAccount("alice");
  auto services = Client(token, /*wait=*/true);
  ASSERT_TRUE(SignIn(*services));
  std::vector<std::string> order;
  services->ReportScore(5, "orbalune_lb_best_distance", [&](bool ok) { order.push_back(ok ? "score" : "score refused"); });
  services->OpenWithAutomaticConflictResolution("Orbalune", eng::DataSource::ReadCacheOrNetwork,
                                                eng::ConflictStrategy::UseLongestPlaytime,
                                                [&](RequestStatus s, SavedGame) { order.push_back(eng::ToString(s)); });
  services->ReportProgress("first", 100, [&](bool ok) { order.push_back(ok ? "achievement" : "refused"); });
  services->Pump(0.016);  // the frame that asked: nothing yet, though headless waits for the answers
  EXPECT_TRUE(order.empty());
  services->Pump(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"score", "success", "achievement"}));
}

TEST_F(RemoteClientTest, ARevokedTokenSignsThePlayerOut) {
  StartServer();
  const std::string token = server_->NewAccount("alice");
  auto services = Client(token);
  ASSERT_TRUE(SignIn(*services));
  // Revoked behind the client's back, so it still believes itself signed in until the Open below
  // is refused.
  ASSERT_EQ(server_->Send("DELETE", "/v1/sessions/current", "", token).status, 204);
  EXPECT_EQ(Open(*services).first, RequestStatus::AuthenticationError);
  EXPECT_FALSE(services->IsAuthenticated());
  // The client still holds the revoked token, so asking again cannot help.
  EXPECT_FALSE(SignIn(*services));
  // Nobody's token at all: no sign-in, nothing sent.
  auto nobody = Client("");
  EXPECT_FALSE(SignIn(*nobody));
}

TEST_F(RemoteClientTest, AServerThatVanishesFailsAsATimeOutAndTakesTheNextSaveWhenBack) {
  StartServer();
  // Read now, because server_ is null by the time the port is needed again.
  const int port = server_->port();
  const std::string token = server_->NewAccount("alice");
  auto services = Client(token);
  ASSERT_TRUE(SignIn(*services));
  auto [status, game] = Open(*services);
  ASSERT_EQ(status, RequestStatus::Success);

  // The destructor stops the server and joins its thread, so nothing listens on the port when
  // Commit starts.
  server_.reset();  // gone, mid-save
  EXPECT_EQ(Commit(*services, game, Record(1), 1000), RequestStatus::TimeoutError);
  EXPECT_EQ(Open(*services).first, RequestStatus::TimeoutError);
  EXPECT_TRUE(services->IsAuthenticated());  // still signed in: only the server refuses a sign-in

  StartServer(port);  // back, with the same database
  // Opens afresh instead of reusing `game`, so the next commit builds on what the server holds
  // now.
  auto [back, reopened] = Open(*services);
  ASSERT_EQ(back, RequestStatus::Success);
  ASSERT_EQ(Commit(*services, reopened, Record(2), 2000), RequestStatus::Success);
  // The token from before the outage still works because sessions are kept in the database. The
  // bytes of the failed commit, Record(1), must not turn up.
  EXPECT_EQ(server_->Stored(token), Record(2));
}

TEST_F(RemoteClientTest, ASignInThatMetNoServerIsTriedAgain) {
  StartServer();
  const int port = server_->port();
  // The account has to be made while the server still runs; its token is then used by a client
  // that first meets a closed port.
  const std::string token = server_->NewAccount("alice");
  server_.reset();
  auto services = Client(token);
  EXPECT_FALSE(SignIn(*services));
  StartServer(port);
  // Authenticate is not called a second time: pumping alone has to carry the retry through once
  // the server is back.
  PumpUntil(*services, [&] { return services->IsAuthenticated(); });
  EXPECT_EQ(services->PlayerName(), "alice");
}

TEST_F(RemoteClientTest, TheLeaderboardScreenListsThePlayersInOrder) {
  StartServer();
  const std::string alice = server_->NewAccount("alice"), bob = server_->NewAccount("bob");
  server_->Json("POST", "/v1/leaderboards/orbalune_lb_best_distance/scores", {{"score", 1500}}, bob);
  auto services = Client(alice);
  ASSERT_TRUE(SignIn(*services));
  services->ReportScore(69, "orbalune_lb_best_distance", [](bool) {});
  services->ShowLeaderboards();
  PumpUntil(*services, [&] { return services->Overlay() != nullptr; });
  ASSERT_NE(services->Overlay(), nullptr);
  const auto& rows = services->Overlay()->rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].first, "최고 거리 (광년)");
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"1. bob", "1,500"}));
  EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"2. alice", "69"}));
  const auto& boards = services->Overlay()->boards;
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].title, "최고 거리 (광년)");
  EXPECT_EQ(boards[0].lines, (std::vector<eng::LeaderboardLine>{{1, "bob", "1,500", false}, {2, "alice", "69", true}}));
}

}  // namespace
}  // namespace servertest
