/*
 * Limits requests per key with token buckets that fill lazily: no timer runs, and a bucket is
 * topped up from the time passed when its key is next asked for. Allow takes from buckets in this
 * process, under one mutex, or from those of a store that instances share.
 */
#include "server/RateLimiter.hpp"

#include <algorithm>

#include "server/Store.hpp"

namespace server {
namespace {
constexpr size_t kPruneAbove = 100000;
constexpr unsigned kPruneSharedEvery = 1000;
}  // namespace

RateLimiter::RateLimiter(double rate, double burst, Store* shared)
    : rate_(rate), burst_(burst), shared_(shared && shared->SharedByInstances() ? shared : nullptr) {}

bool RateLimiter::Allow(const std::string& key) {
  if (rate_ <= 0) return true;
  return shared_ ? AllowShared(key) : AllowHere(key);
}

bool RateLimiter::AllowShared(const std::string& key) {
  // Wall-clock time: the instances share no other clock.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (++sharedCalls_ % kPruneSharedEvery == 0) shared_->ForgetFullBuckets(now);
  return shared_->TakeFromBucket(key, rate_, burst_, now);
}

bool RateLimiter::AllowHere(const std::string& key) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // A bucket that would be full by now answers like a missing one, so dropping it changes nothing.
  if (buckets_.size() > kPruneAbove) {
    std::erase_if(buckets_, [&](const auto& entry) {
      const double seconds = std::chrono::duration<double>(now - entry.second.last).count();
      return entry.second.tokens + seconds * rate_ >= burst_;
    });
  }
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // With rate 2, 0.4 tokens and half a second give 1.4: one request passes and 0.4 stay.
    bucket.tokens = std::min(burst_, bucket.tokens + seconds * rate_);
    bucket.last = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace server
