#pragma once
// Connections held open against a server on the loopback address while the load runs: `idle` ones
// that never send a byte, and `slow` ones that send a request's headers one byte a second and never
// finish them. They come from many loopback addresses (127.1.x.y, 100 each), so that the server's
// per-address limit lets them in. One the server closes is opened again at once; the time a slow
// one lasted from its first byte is kept.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace loadtest {

class HeldConnections {
 public:
  HeldConnections(int port, int idle, int slow);
  ~HeldConnections();
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  struct Figures {
    int idleTarget = 0, slowTarget = 0;
    int idleOpenMin = 0, slowOpenMin = 0;  // the fewest open at any check since Measure()
    int idleClosedByServer = 0;            // closed at the idle deadline (and opened again)
    int connectFailures = 0;
    std::vector<double> slowLastedSeconds;  // first byte to the server's close, each slow one
  };
  // Starts the figures afresh (after everything is connected).
  void Measure();
  Figures Read();

 private:
  struct Held {
    int fd = -1;
    bool slow = false;
    int address = 0;
    size_t sent = 0;
    std::chrono::steady_clock::time_point firstByte;
  };
  bool Open(Held& held);
  void Run();

  int port_;
  std::vector<Held> held_;
  std::mutex mutex_;
  Figures figures_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace loadtest
