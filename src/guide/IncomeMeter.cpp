#include "guide/IncomeMeter.hpp"

#include <algorithm>

namespace guide {

void IncomeMeter::Played(double seconds, const Totals& now) {
  Second& current = seconds_.back();
  current.earned += now.earned - last_.earned;
  current.lost += now.lost - last_.lost;
  current.charged += now.charged - last_.charged;
  current.played += seconds;
  last_ = now;
  if (current.played < 1) return;
  seconds_.push_back({});
  if (seconds_.size() > kSeconds) seconds_.pop_front();
}

IncomeMeter::Span IncomeMeter::Last(size_t seconds) const {
  Span span;
  const size_t count = std::min(seconds_.size(), std::min(seconds, kSeconds));
  for (auto it = seconds_.end() - static_cast<std::ptrdiff_t>(count); it != seconds_.end(); ++it) {
    span.earned += it->earned;
    span.lost += it->lost;
    span.charged += it->charged;
    span.seconds += it->played;
  }
  return span;
}

}  // namespace guide
