// Load test of orbalune-services: N simulated players (each its own account, one keep-alive
// connection, a think time between requests) commit, read and report scores for S seconds against
// a server process on the loopback address. Afterwards every player's stored save must be exactly its
// last acknowledged commit (nothing lost, nothing of another player's), and every best score must
// be on the leaderboard. Prints the latencies (p50, p99, max) per kind of request; exit status 1 on
// any error, lost or mixed-up save.
//
// Meanwhile it can hold `--idle` connections that send nothing and `--slow` ones that send headers a
// byte a second, and afterwards (`--oversized`) send bodies over the limit; it prints how many stayed
// open, how long the slow ones lasted, how fast the oversized ones were refused, and the server's
// memory (peak and before/after the oversized bodies). Exit status 1 also when an oversized body is
// not refused with 413 or 415. `--signin-flood N` sends wrong sign-ins from N more addresses while
// the players play, `--signin-rate R` a second from each (0: without pause); the server runs without
// rate limits, so every one of them reaches its password-hashing pool.
//
// With --port it plays against a server already running there (haproxy in front of instances, say).
// With --failover an instance may die under it: errors are counted but allowed, a commit whose answer
// was lost may be the stored one (so a save is lost only when older than the last acknowledged one),
// and every player must be answered again within 2 s of its first unanswered request.
//
//   orbalune_services_load --server BINARY --db FILE|URL [--clients 200] [--seconds 60] [--dir DIR]
//                          [--idle 10000] [--slow 1000] [--oversized] [--signin-flood 200 [--signin-rate 1]]
//   orbalune_services_load --port PORT [--failover] [--clients 200] [--seconds 60]
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "HeldConnections.hpp"
#include "OversizedBodies.hpp"
#include "SignInFlood.hpp"
#include "platform/Base64.hpp"
#include "services/SaveEntryCodec.hpp"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The two identifying fields are Stone, which carries the player's id, and Money, which carries a
// value unique to one commit. The final check reads both back: a foreign Stone means a mixed-up
// save, a stale Money a lost one.
std::vector<uint8_t> Record(int32_t player, double money) {
  SaveEntry entry;
  entry.Version = 160;
  entry.Stone = player;
  entry.Money = money;
  entry.QuestCoolCur = std::vector<float>(5, 0.0f);
  entry.AddonLev = std::vector<int32_t>(16, 1);
  entry.SuperLevels = std::vector<int32_t>(5, 0);
  return EncodeSaveEntry(entry);
}

struct Player {
  int id = 0;
  std::string token;
  double acknowledged = -1;  // money of the last acknowledged commit
  int64_t bestScore = -1;
  std::map<std::string, std::vector<double>> latencies;  // ms by kind
  int errors = 0;
  std::string firstError;
  // The longest time from a request left unanswered (no answer, or 502/503) to the next answered one.
  double longestOutageMs = 0;
};

// A status of 0 means no HTTP reply arrived, and error then holds the transport's reason. With a
// reply, error stays empty whatever the status.
struct Result {
  int status = 0;
  json body;
  std::string error;
};

// Atomic because the account threads, the player threads and main all go through Send.
std::atomic<int> gRetried{0};

// Any method other than GET or PUT is sent as a POST, and body is ignored for a GET. An empty
// token leaves out the Authorization header, as account creation needs. Failures come back in the
// Result, so callers must look at status before they use body.
Result Send(httplib::Client& client, const char* method, const std::string& path, const std::string& token,
            const std::string& body = "") {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  auto send = [&] {
    return std::string(method) == "GET"   ? client.Get(path, headers)
           : std::string(method) == "PUT" ? client.Put(path, headers, body, "application/json")
                                          : client.Post(path, headers, body, "application/json");
  };
  httplib::Result r = send();
  // As the game's client does: a kept-alive connection that failed mid-request is tried once more.
  if (!r && r.error() != httplib::Error::Connection && r.error() != httplib::Error::ConnectionTimeout) {
    // The first attempt may already have reached the server, so a commit can arrive twice with the
    // same base_version and the same data. A failure to connect is not repeated.
    ++gRetried;
    r = send();
  }
  Result out;
  if (!r) {
    out.error = httplib::to_string(r.error());
    return out;
  }
  out.status = r->status;
  // With exceptions turned off, a reply that is not JSON gives a discarded value instead of ending
  // the thread with a throw.
  out.body = json::parse(r->body, nullptr, false);
  return out;
}

// Sorts the caller's vector in place and picks the nearest rank, without interpolating. For 200
// values and p = 0.99 the index is 0.99 * 199 + 0.5 = 197.51, cut to 197; p = 1.0 gives 199, the
// maximum. An empty vector yields 0.
double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[at];
}

// The server's resident memory in MB, or 0.
double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// The most the server held at any moment, sampled every 100 ms while this lives.
class PeakMemory {
 public:
  explicit PeakMemory(pid_t pid)
      : thread_([this, pid] {
          while (!stop_) {
            peak_ = std::max(peak_.load(), ResidentMegabytes(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}
  ~PeakMemory() {
    stop_ = true;
    thread_.join();
  }
  double Peak() const { return peak_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> peak_{0};
  std::thread thread_;
};

// Descriptors for every held connection: the soft limit up to the hard one.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary, db, dir = "/tmp/orbalune-load";
  int clients = 200, port = 0, idle = 0, slow = 0, flood = 0;
  bool oversized = false;
  double seconds = 60, floodRate = 0;
  bool failover = false;
  CLI::App app("Load test of orbalune-services on the loopback address");
  auto* serverOption = app.add_option("--server", binary, "The orbalune-services binary to start");
  app.add_option("--db", db, "Its database: an SQLite file or a postgresql:// address")->needs(serverOption);
  app.add_option("--port", port, "A server already running on 127.0.0.1:PORT instead")->excludes(serverOption);
  app.add_flag("--failover", failover, "An instance behind the port may die meanwhile (see above)");
  app.add_option("--clients", clients, "Simulated players")->check(CLI::Range(1, 1000));
  app.add_option("--seconds", seconds, "How long they play")->check(CLI::Range(1.0, 3600.0));
  app.add_option("--dir", dir, "Folder for the server's log and port file");
  app.add_option("--idle", idle, "Connections held open that send nothing")->check(CLI::Range(0, 50000));
  app.add_option("--slow", slow, "Connections that send headers a byte a second")->check(CLI::Range(0, 50000));
  app.add_option("--signin-flood", flood, "Addresses sending wrong sign-ins without pause")->check(CLI::Range(0, 5000));
  app.add_option("--signin-rate", floodRate, "Sign-ins a second from each flooding address (0: without pause)");
  app.add_flag("--oversized", oversized, "Afterwards, bodies over the limit: plain, chunked, compressed");
  CLI11_PARSE(app, argc, argv);
  if ((port == 0) == binary.empty()) {
    std::fprintf(stderr, "load: give --server BINARY --db DB, or --port PORT\n");
    return 2;
  }
  RaiseDescriptorLimit();

  pid_t server = 0;
  if (port == 0) {
    std::filesystem::create_directories(dir);
    const std::string portFile = dir + "/port";
    std::filesystem::remove(portFile);
    // All players share one address here, so the per-address rate limits are off.
    server = ::fork();
    if (server == 0) {
      const int log = ::open((dir + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      ::execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--port-file",
              portFile.c_str(), "--rate-address", "0", "--rate-account", "0",
              "--rate-signin", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 2000 && !std::filesystem::exists(portFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!std::filesystem::exists(portFile)) {
      std::fprintf(stderr, "load: the server did not start (see %s/server.log)\n", dir.c_str());
      return 1;
    }
    std::ifstream(portFile) >> port;
  }
  const auto stopServer = [&] {
    if (server == 0) return;
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
  };

  // Accounts first (password hashing is deliberately slow), a few at a time.
  std::vector<Player> players(static_cast<size_t>(clients));
  const std::string run = std::to_string(::getpid()) + "_" + std::to_string(std::time(nullptr) % 100000);
  {
    std::atomic<int> next{0};
    std::vector<std::thread> makers;
    for (int m = 0; m < 8; ++m)
      makers.emplace_back([&] {
        httplib::Client client("127.0.0.1", port);
        for (int i; (i = next++) < clients;) {
          Player& p = players[static_cast<size_t>(i)];
          p.id = i;
          const Result r = Send(client, "POST", "/v1/accounts", "",
                                json{{"name", "load" + run + "_" + std::to_string(i)}, {"password", "load test password"}}.dump());
          if (r.status == 201) p.token = r.body["token"];
        }
      });
    for (auto& m : makers) m.join();
  }
  const int made = static_cast<int>(std::count_if(players.begin(), players.end(), [](const Player& p) { return !p.token.empty(); }));
  if (made != clients) {
    std::fprintf(stderr, "load: only %d of %d accounts were made\n", made, clients);
    stopServer();
    return 1;
  }
  const bool postgres = db.rfind("postgres", 0) == 0;
  std::printf("load: %d players, %.0f s, server %s\n", clients, seconds,
              server == 0 ? ("on port " + std::to_string(port)).c_str() : postgres ? "on PostgreSQL" : "on SQLite");
  std::fflush(stdout);

  std::unique_ptr<loadtest::HeldConnections> held;
  if (idle + slow > 0) {
    const auto t0 = Clock::now();
    held = std::make_unique<loadtest::HeldConnections>(port, idle, slow);
    std::printf("load: %d idle and %d slow connections opened in %.1f s\n", idle, slow,
                std::chrono::duration<double>(Clock::now() - t0).count());
    std::fflush(stdout);
    held->Measure();
  }
  PeakMemory memory(server);
  std::unique_ptr<loadtest::SignInFlood> signIns;
  if (flood > 0) signIns = std::make_unique<loadtest::SignInFlood>(port, flood, floodRate, "load" + run + "_0");

  // The game's board without a bound on how fast it grows; a database used before may hold others' scores.
  const std::string board = "orbalune_lb_meteors_destroyed";
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads_;
  for (Player& p : players)
    threads_.emplace_back([&, &p = p] {
      std::mt19937 random(static_cast<uint32_t>(p.id) * 7919u + 1u);
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(30, 0);
      double counter = 0;
      // Since when no request was answered; the epoch while the last one was.
      Clock::time_point unansweredSince{};
      auto timed = [&](const char* kind, auto&& call) {
        const auto t0 = Clock::now();
        Result r = call();
        const auto t1 = Clock::now();
        p.latencies[kind].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const bool answered = r.status != 0 && r.status != 502 && r.status != 503;
        if (!answered && unansweredSince == Clock::time_point{}) unansweredSince = t0;
        if (answered && unansweredSince != Clock::time_point{}) {
          p.longestOutageMs =
              std::max(p.longestOutageMs, std::chrono::duration<double, std::milli>(t1 - unansweredSince).count());
          unansweredSince = {};
        }
        return r;
      };
      auto fail = [&](const std::string& what) {
        if (p.errors++ == 0) p.firstError = what;
      };
      while (Clock::now() < end) {
        const int pick = static_cast<int>(random() % 10);
        if (pick < 4) {  // save: open, then commit on top of what was opened
          const Result open = timed("open", [&] { return Send(client, "GET", "/v1/saves/Orbalune", p.token); });
          if (open.status != 200) { fail("open " + std::to_string(open.status)); continue; }
          const double money = p.id * 1e6 + ++counter;
          const json body = {{"base_version", open.body["version"]}, {"played_ms", static_cast<int64_t>(counter)},
                             {"description", "Saved game at load"}, {"data", eng::Base64Encode(Record(p.id, money))}};
          const Result put = timed("commit", [&] { return Send(client, "PUT", "/v1/saves/Orbalune", p.token, body.dump()); });
          if (put.status != 200 || put.body["kept"] != "this") { fail("commit " + std::to_string(put.status)); continue; }
          p.acknowledged = money;
        } else if (pick < 7) {
          const Result read = timed("read", [&] { return Send(client, "GET", "/v1/saves/Orbalune/data", p.token); });
          if (read.status != 200) fail("read " + std::to_string(read.status));
        } else if (pick < 9) {
          const int64_t score = static_cast<int64_t>(random() % 100000);
          const Result r = timed("score", [&] {
            return Send(client, "POST", "/v1/leaderboards/" + board + "/scores", p.token, json{{"score", score}}.dump());
          });
          if (r.status != 200) { fail("score " + std::to_string(r.status) + " " + r.error); continue; }
          p.bestScore = std::max(p.bestScore, score);
        } else {
          const Result r = timed("top", [&] { return Send(client, "GET", "/v1/leaderboards/" + board + "?top=10", p.token); });
          if (r.status != 200) fail("top " + std::to_string(r.status));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 100));
      }
    });
  for (auto& t : threads_) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::map<int, int> flooded;
  if (signIns) {
    flooded = signIns->Answers();
    signIns.reset();
  }

  // Every player's save is its own last acknowledged one.
  int lost = 0, mixed = 0, errors = 0, missingScores = 0;
  httplib::Client check("127.0.0.1", port);
  for (Player& p : players) {
    errors += p.errors;
    if (p.errors > 0) std::fprintf(stderr, "load: player %d: %d errors, first: %s\n", p.id, p.errors, p.firstError.c_str());
    if (p.acknowledged < 0) continue;
    const Result read = Send(check, "GET", "/v1/saves/Orbalune/data", p.token);
    const auto bytes = eng::Base64Decode(read.body.is_object() ? read.body.value("data", "") : "");
    const SaveEntryDecoded decoded = DecodeSaveEntry(bytes.value_or(std::vector<uint8_t>{}));
    const auto* entry = std::get_if<SaveEntry>(&decoded);
    if (!entry || entry->Stone != p.id) ++mixed;
    else if (failover ? entry->Money < p.acknowledged : entry->Money != p.acknowledged) ++lost;
  }
  // Every player who reported is on the board with its best.
  for (const Player& p : players) {
    if (p.bestScore < 0) continue;
    const Result mine = Send(check, "GET", "/v1/leaderboards/" + board + "?top=1", p.token);
    const json me = mine.status == 200 ? mine.body.value("me", json()) : json();
    if (!me.is_object() || me.value("score", int64_t{-1}) != p.bestScore) ++missingScores;
  }

  std::map<std::string, std::vector<double>> all;
  for (Player& p : players)
    for (auto& [kind, values] : p.latencies) all[kind].insert(all[kind].end(), values.begin(), values.end());
  size_t requests = 0;
  std::vector<double> every;
  for (auto& [kind, values] : all) {
    requests += values.size();
    every.insert(every.end(), values.begin(), values.end());
    const size_t count = values.size();
    std::printf("  %-7s %7zu requests  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", kind.c_str(), count,
                Percentile(values, 0.5), Percentile(values, 0.99), Percentile(values, 1.0));
  }
  std::printf("  all     %7zu requests  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  (%.0f requests/s)\n", requests,
              Percentile(every, 0.5), Percentile(every, 0.99), Percentile(every, 1.0), static_cast<double>(requests) / elapsed);
  std::printf("  errors %d (requests sent again after a dropped connection: %d), lost saves %d, mixed-up saves %d, "
              "scores missing from the board %d\n",
              errors, gRetried.load(), lost, mixed, missingScores);

  if (held) {
    loadtest::HeldConnections::Figures f = held->Read();
    std::vector<double>& lasted = f.slowLastedSeconds;
    std::printf("  held: idle %d of %d open at the fewest (%d closed at the idle deadline and opened again), "
                "slow %d of %d; connections that failed to open %d\n",
                f.idleOpenMin, f.idleTarget, f.idleClosedByServer, f.slowOpenMin, f.slowTarget, f.connectFailures);
    std::printf("  slow headers dropped after (from their first byte) p50 %.1f s, max %.1f s (%zu drops)\n",
                Percentile(lasted, 0.5), Percentile(lasted, 1.0), lasted.size());
  }
  if (flood > 0) {
    std::printf("  sign-in flood from %d addresses (%s), answers:", flood,
                floodRate > 0 ? (std::to_string(floodRate) + " a second each").c_str() : "without pause");
    for (const auto& [status, count] : flooded) std::printf(" %d x%d", status, count);
    std::printf("\n");
  }
  if (server != 0) std::printf("  server memory: peak %.0f MB during the load\n", memory.Peak());
  int notRefused = 0;
  if (oversized) {
    const double before = ResidentMegabytes(server);
    for (const loadtest::OversizedOutcome& o : loadtest::SendOversizedBodies(port)) {
      std::printf("  oversized %-42s -> %d in %.3f s (%.1f MB sent)\n", o.what.c_str(), o.status, o.seconds,
                  o.sentMegabytes);
      notRefused += o.status != 413 && o.status != 415;
    }
    std::printf("  server memory before the oversized bodies %.0f MB, after %.0f MB\n", before,
                ResidentMegabytes(server));
  }
  held.reset();

  const auto slowest = std::max_element(players.begin(), players.end(), [](const Player& a, const Player& b) {
    return a.longestOutageMs < b.longestOutageMs;
  });
  std::printf("  longest wait for an answer after an unanswered request: %.0f ms (player %d)\n",
              slowest->longestOutageMs, slowest->id);
  stopServer();
  if (failover) return lost == 0 && mixed == 0 && missingScores == 0 && slowest->longestOutageMs <= 2000 ? 0 : 1;
  return errors == 0 && lost == 0 && mixed == 0 && missingScores == 0 && notRefused == 0 ? 0 : 1;
}
