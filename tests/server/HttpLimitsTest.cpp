// The HTTP core's deadlines and limits, spoken to over raw sockets the way a slow, silent, greedy or
// malformed client would. Deadlines are short here; every wait for the server has a wide margin, so
// no check depends on this machine's speed.
#include <chrono>
#include <latch>

#include "RawClient.hpp"
#include "ServerFixture.hpp"
#include "server/WorkerPool.hpp"

namespace servertest {
namespace {

using namespace std::chrono_literals;

int StatusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

server::ServerConfig ShortDeadlines() {
  server::ServerConfig config = RunningServer::Loose();
  config.http.headerDeadline = 300ms;
  config.http.bodyDeadline = 300ms;
  config.http.idleDeadline = 600ms;
  return config;
}

class HttpLimits : public testing::Test {
 protected:
  RunningServer& Start(server::ServerConfig config = ShortDeadlines()) {
    server_ = std::make_unique<RunningServer>((dir_.path() / "services.db").string(), config);
    return *server_;
  }
  apptest::TempDir dir_;
  std::unique_ptr<RunningServer> server_;
};

// A header sent a byte at a time is cut off at its deadline while other clients are served.
TEST_F(HttpLimits, SlowHeadersAndIdleConnectionsAreDroppedAtTheirDeadlines) {
  RunningServer& s = Start();
  RawClient slow(s.port()), idle(s.port());
  ASSERT_TRUE(slow.Connected() && idle.Connected());
  const std::string request = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(200, 'a');
  const auto start = std::chrono::steady_clock::now();
  size_t sent = 0;
  while (sent < request.size() && slow.Send(request.substr(sent, 1))) {
    ++sent;
    slow.Read(20ms);
    if (slow.Closed()) break;
  }
  EXPECT_TRUE(slow.Closed()) << "still open after " << sent << " bytes";
  EXPECT_LT(sent, request.size());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  EXPECT_EQ(s.Send("GET", "/v1/health").status, 200);

  idle.Read(10s);
  EXPECT_TRUE(idle.Closed()) << "a connection that never sends is closed after the idle deadline";

  // A kept-alive connection serves requests back to back, then is closed once idle.
  RawClient kept(s.port());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(kept.Send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(kept.Status(), 200);
  }
  kept.Read(10s);
  EXPECT_TRUE(kept.Closed());
}

// Bodies are bounded on the wire whatever their framing, and only plain JSON is taken.
TEST_F(HttpLimits, BodiesOverTheLimitMalformedOrEncodedAreRefused) {
  RunningServer& s = Start();
  const std::string head = "POST /v1/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const std::string json = R"({"name":"chunky","password":"a good password"})";
  auto chunk = [](const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
  };
  const std::string big(4096, 'x');
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"a claimed gigabyte, refused from the header alone",
       head + "Content-Type: application/json\r\nContent-Length: 1000000000\r\n\r\n", 413},
      {"chunks that add up past the limit",
       head + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(big) + chunk(big) +
           chunk(big) + chunk(big) + chunk(big) + "0\r\n\r\n",
       413},
      {"a chunk without its line end", head + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                           "5\r\nhelloXX\r\n0\r\n\r\n",
       400},
      {"a chunk size that is not hex",
       head + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", 400},
      {"both a length and chunks",
       head + "Content-Type: application/json\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"a gzip body", head + "Content-Type: application/json\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd",
       415},
      {"a gzip transfer coding",
       head + "Content-Type: application/json\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + chunk("abcd") + "0\r\n\r\n",
       415},
      {"JSON sent as text", head + "Content-Type: text/plain\r\nContent-Length: " + std::to_string(json.size()) +
                                "\r\n\r\n" + json,
       415},
      {"headers past their limit", "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + std::string(9000, 'h') +
                                       "\r\n\r\n",
       431},
      {"a request line that is not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"a body slower than its deadline: closed", head + "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{", 0},
      {"JSON in chunks within the limit",
       head + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(json.substr(0, 10)) +
           chunk(json.substr(10)) + "0\r\n\r\n",
       201},
  };
  for (const Case& c : cases) {
    RawClient client(s.port());
    ASSERT_TRUE(client.Connected());
    client.Send(c.request);
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = client.Read(5s);
    EXPECT_EQ(StatusOf(answer), c.status) << c.what << ":\n" << answer;
    if (c.status >= 400) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << c.what << ": answered at once, not at a deadline";
      EXPECT_NE(answer.find("\"error\""), std::string::npos) << c.what << ": a JSON refusal";
    }
  }
  EXPECT_TRUE(s.Logged("POST", "/v1/accounts", 413)) << s.Log();
  EXPECT_TRUE(s.Logged("POST", "/v1/accounts", 415)) << s.Log();
  EXPECT_TRUE(s.Logged("POST", "/v1/accounts", 408)) << "a dropped request has its line too: " << s.Log();
}

TEST_F(HttpLimits, ConnectionsAreLimitedPerAddressAndInAll) {
  server::ServerConfig config = ShortDeadlines();
  config.http.idleDeadline = 30s;
  config.http.maxConnectionsPerAddress = 3;
  config.http.maxConnections = 5;
  RunningServer& s = Start(config);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawClient>(s.port(), "127.0.0.1"));
  RawClient fourth(s.port(), "127.0.0.1");
  fourth.Read(5s);
  EXPECT_TRUE(fourth.Closed()) << "a fourth connection from one address";
  // Other addresses still get in, up to the total.
  held.push_back(std::make_unique<RawClient>(s.port(), "127.0.0.2"));
  held.push_back(std::make_unique<RawClient>(s.port(), "127.0.0.3"));
  RawClient sixth(s.port(), "127.0.0.4");
  sixth.Read(5s);
  EXPECT_TRUE(sixth.Closed()) << "a sixth connection in all";
  // A place freed is a place to take.
  held.front().reset();
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  int status = 0;
  while (status != 200 && std::chrono::steady_clock::now() < giveUp) {
    RawClient again(s.port(), "127.0.0.1");
    again.Send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    status = again.Status(2s);
  }
  EXPECT_EQ(status, 200);
  for (auto& client : held)
    if (client) {
      client->Send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      EXPECT_EQ(client->Status(), 200) << "the connections let in are served";
    }
}

// A full queue refuses at once; what waited runs; nothing runs after the pool ends.
TEST(WorkerPool, AFullQueueRefusesAtOnce) {
  std::latch release(1);
  std::atomic<int> ran{0};
  {
    server::WorkerPool pool("test", 1, 2);
    ASSERT_TRUE(pool.TrySubmit([&] {
      release.wait();
      ++ran;
    }));
    while (pool.Busy() == 0) std::this_thread::yield();
    EXPECT_TRUE(pool.TrySubmit([&] { ++ran; }));
    EXPECT_TRUE(pool.TrySubmit([&] { ++ran; }));
    EXPECT_FALSE(pool.TrySubmit([&] { ++ran; })) << "the queue holds two";
    EXPECT_EQ(pool.Queued(), 2u);
    release.count_down();
    while (pool.Queued() > 0 || pool.Busy() > 0) std::this_thread::yield();
    EXPECT_EQ(ran.load(), 3);
  }
}

// A flood of sign-ins fills the hashing pool: they get 503 with Retry-After, and a player's
// request, on the database pool, is answered meanwhile.
TEST_F(HttpLimits, ASignInFloodIsRefusedAsBusyWhilePlayersAreServed) {
  server::ServerConfig config = RunningServer::Loose();
  config.hashThreads = 1;
  config.hashQueueLimit = 1;
  RunningServer& s = Start(config);
  const std::string token = s.NewAccount("player");
  const std::string body = R"({"name":"player","password":"a wrong password"})";
  const std::string signIn = "POST /v1/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 8; ++i) {
    flood.push_back(std::make_unique<RawClient>(s.port()));
    flood.back()->Send(signIn);
  }
  EXPECT_EQ(s.Send("GET", "/v1/me", "", token).status, 200);
  int busy = 0, refused = 0;
  for (auto& client : flood) {
    const std::string answer = client->Head();
    const int status = StatusOf(answer);
    if (status == 503) {
      ++busy;
      EXPECT_NE(answer.find("Retry-After: 1"), std::string::npos) << answer;
    }
    refused += status == 401;
  }
  EXPECT_GT(busy, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(busy + refused, 8);
}

TEST_F(HttpLimits, AConfiguredNameIsTheOnlyHostServedBesidesLoopback) {
  server::ServerConfig config = RunningServer::Loose();
  config.serverNames = {"games.example"};
  RunningServer& s = Start(config);
  for (const auto& [host, status] : std::vector<std::pair<std::string, int>>{
           {"games.example", 200}, {"GAMES.example:443", 200}, {"127.0.0.1:" + std::to_string(s.port()), 200},
           {"localhost", 200}, {"[::1]:8090", 200}, {"evil.example", 421}, {"games.example.evil", 421}}) {
    RawClient client(s.port());
    client.Send("GET /healthz HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    EXPECT_EQ(client.Status(), status) << host;
  }
}

TEST_F(HttpLimits, OperatorsSeeHealthReadinessAndMetrics) {
  RunningServer& s = Start(RunningServer::Loose());
  EXPECT_EQ(s.Send("GET", "/healthz").status, 200);
  const Answer ready = s.Send("GET", "/readyz");
  EXPECT_EQ(ready.status, 200);
  EXPECT_EQ(ready.body.value("ready", false), true);
  s.Send("GET", "/v1/nothing-here");
  httplib::Client client("127.0.0.1", s.port());
  const httplib::Result metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->status, 200);
  for (const char* line : {"orbalune_http_requests_total{route=\"/healthz\",status=\"200\"} 1",
                           "orbalune_http_requests_total{route=\"(no route)\",status=\"404\"} 1",
                           "orbalune_http_request_duration_seconds_bucket{route=\"/readyz\",le=\"+Inf\"} 1",
                           "orbalune_http_open_connections ", "orbalune_pool_queued{pool=\"database\"} 0",
                           "orbalune_pool_queued{pool=\"hashing\"} 0"})
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line << "\n" << metrics->body;
}

}  // namespace
}  // namespace servertest
