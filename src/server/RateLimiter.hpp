#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class Store;

// Token buckets by key ("addr:127.0.0.1", "account:7"): `rate` requests a second on average, bursts
// of up to `burst`. A rate of 0 or less lets everything through. With a store shared by instances
// (PostgreSQL), the buckets live in it, so that every instance on the database takes from the same
// bucket; else in this process.
class RateLimiter {
 public:
  RateLimiter(double rate, double burst, Store* shared = nullptr);
  // Takes one request's worth from the key's bucket; false when it is empty. With a shared store it
  // may throw DatabaseUnavailable.
  bool Allow(const std::string& key);

 private:
  bool AllowHere(const std::string& key);
  bool AllowShared(const std::string& key);

  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  double rate_, burst_;
  Store* shared_;
  std::atomic<unsigned> sharedCalls_{0};
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
