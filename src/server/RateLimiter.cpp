/*
 * Refills a key's bucket by the time passed since its last call, then takes one token if a whole
 * one is there; a mutex covers the shared map.
 */
#include "server/RateLimiter.hpp"

#include <algorithm>

namespace server {
namespace {
// Allow scans the whole map only above this size.
constexpr size_t kPruneAbove = 100000;
}

bool RateLimiter::Allow(const std::string& key) {
  if (rate_ <= 0) return true;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) {
    // Buckets that have filled up again say nothing a fresh one would not.
    std::erase_if(buckets_, [&](const auto& entry) {
      const double seconds = std::chrono::duration<double>(now - entry.second.last).count();
      return entry.second.tokens + seconds * rate_ >= burst_;
    });
  }
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // With rate 2 and burst 8, a bucket at 1 is at 4 after 1.5 seconds and stops at 8. Refused
    // calls refill too.
    bucket.tokens = std::min(burst_, bucket.tokens + seconds * rate_);
    bucket.last = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace server
