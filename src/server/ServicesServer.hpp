#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/HttpCore.hpp"
#include "server/Store.hpp"

namespace server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8090;  // 0: any free port (Bind gives it)
  std::optional<std::string> tlsCert, tlsKey;
  // Web pages allowed to call the API from a browser, besides pages served from this machine
  // (http://localhost, http://127.0.0.1, http://[::1] on any port).
  std::vector<std::string> allowOrigins;
  double addressRate = 50, addressBurst = 200;    // every request, per client address
  double accountRate = 20, accountBurst = 80;     // signed-in requests, per account
  double signInRate = 1, signInBurst = 20;        // sign-in, account creation, link codes: per address
  // Names this server answers to (the Host header); empty: any. The loopback addresses and
  // localhost always pass, so that clients on this machine keep working.
  std::vector<std::string> serverNames;
  int historyLimit = 20;
  // The database work runs on `threads` workers, password hashes on `hashThreads`; a request that
  // finds its pool's queue full is answered 503 with Retry-After at once.
  int threads = 16;
  size_t queueLimit = 1024;
  int hashThreads = 2;
  size_t hashQueueLimit = 64;
  HttpLimits http;
  int64_t tokenIdleSeconds = 180LL * 24 * 3600;  // a token unused this long stops working
  int64_t linkCodeSeconds = 600;
};

// The game-services API over HTTP with JSON bodies (the README and the API notes list it). Every
// request is bounded in size and time, rate-limited by address (and by account once signed in),
// checked for its account, and logged as one JSON line without its body, query or headers. Besides
// the API: /healthz (the process answers), /readyz (the database answers) and /metrics.
class ServicesServer {
 public:
  ServicesServer(ServerConfig config, Store& store, std::ostream& log);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Takes the address; the port bound. Throws std::runtime_error when it cannot (or when plain HTTP
  // is asked for on an address other than the loopback one).
  int Bind();
  // Serves until Stop, or until one of the signals arrives.
  void Run(const std::vector<int>& stopSignals = {});
  // From any thread.
  void Stop();

  static bool IsLoopbackHost(const std::string& host);
  static constexpr size_t kMaxBodyBytes = HttpLimits{}.maxBodyBytes;
  static constexpr size_t kMaxSaveBytes = 8 * 1024;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
