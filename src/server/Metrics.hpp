#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

// Requests by route and status and their latencies, written in the Prometheus text format. Routes
// are the fixed patterns ("/v1/saves/{name}"), so the number of series stays bounded.
class Metrics {
 public:
  void Observe(const std::string& route, int status, double seconds);
  // The request series: counts by route and status, latency histograms by route.
  std::string Render() const;

  // One sample line, its HELP and TYPE first when `help` is given. `labels` as `key="value",...`.
  static void Sample(std::string& out, const std::string& name, const std::string& labels, double value,
                     const char* help = nullptr, const char* type = "gauge");

  static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1,    2.5,   10};

 private:
  struct Latency {
    std::array<uint64_t, kBuckets.size()> below{};  // counts of at most each bound
    uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, uint64_t> requests_;
  std::map<std::string, Latency> latencies_;
};

}  // namespace server
