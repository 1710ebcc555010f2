#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/HttpMessage.hpp"

namespace server {

// What one connection may take. Every wait has a deadline, every byte count a cap.
struct HttpLimits {
  size_t maxHeaderBytes = 8 * 1024;  // request line and headers together
  size_t maxBodyBytes = 16 * 1024;   // as sent, whatever the framing (a length or chunks)
  // The request line and headers, counted from their first byte (or from the start of a TLS
  // handshake): a client that sends them slowly is dropped when it runs out.
  std::chrono::milliseconds headerDeadline{10'000};
  std::chrono::milliseconds bodyDeadline{10'000};
  std::chrono::milliseconds writeDeadline{10'000};
  // A connection waiting for its next request (or its first) is closed after this long.
  std::chrono::milliseconds idleDeadline{60'000};
  int maxConnections = 20'000;
  int maxConnectionsPerAddress = 256;
  int listenBacklog = 4096;
  int ioThreads = 2;
};

// Counters of the connections, for the metrics.
struct HttpCoreStats {
  std::atomic<int64_t> open{0};
  std::atomic<int64_t> accepted{0};
  std::atomic<int64_t> refusedTotalLimit{0};
  std::atomic<int64_t> refusedAddressLimit{0};
  std::atomic<int64_t> headerDeadlineDrops{0};
  std::atomic<int64_t> idleCloses{0};
  std::atomic<int64_t> tlsHandshakeFailures{0};
};

// An HTTP/1.1 server on an event loop (Beast on Asio): a connection costs its socket and a few
// kilobytes of buffers, not a thread, so idle and slow clients cannot take the place of others.
// Framing errors, bodies over the limit, compressed bodies and slow or stalled clients are refused
// here; complete requests go to the handler, which answers once through its Reply, from any thread.
class HttpCore {
 public:
  using Reply = std::function<void(HttpResponse)>;
  using Handler = std::function<void(HttpRequest, Reply)>;
  // Every answer written, the core's own refusals included; `ms` from the end of the headers to the
  // answer being ready.
  using Observer = std::function<void(const HttpRequest&, const HttpResponse&, double ms)>;

  HttpCore(HttpLimits limits, Handler handler, Observer observer);
  ~HttpCore();
  HttpCore(const HttpCore&) = delete;
  HttpCore& operator=(const HttpCore&) = delete;

  // Listens (with TLS when a certificate and key are given); the port bound. Throws
  // std::runtime_error when it cannot.
  int Bind(const std::string& host, int port, const std::optional<std::string>& tlsCert,
           const std::optional<std::string>& tlsKey);
  // Serves on the event loop threads until Stop (or one of the signals).
  void Run(const std::vector<int>& stopSignals = {});
  // From any thread.
  void Stop();

  const HttpCoreStats& Stats() const;
  const HttpLimits& Limits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
