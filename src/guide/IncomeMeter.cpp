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
  ++completed_;
}

IncomeMeter::Span IncomeMeter::Last(size_t seconds) const {
  const auto add = [](Span& span, const Second& second) {
    span.earned += second.earned;
    span.lost += second.lost;
    span.charged += second.charged;
    span.seconds += second.played;
  };
  const size_t count = std::min(seconds_.size(), std::min(seconds, kSeconds));
  if (count == 0) return {};
  WholeSeconds* whole = std::find_if(std::begin(whole_), std::end(whole_), [&](const WholeSeconds& w) {
    return w.completed == completed_ && w.count == count;
  });
  if (whole == std::end(whole_)) {
    whole = whole_[0].completed == completed_ ? &whole_[1] : &whole_[0];
    *whole = {count, completed_, {}};
    for (auto it = seconds_.end() - static_cast<std::ptrdiff_t>(count); it != seconds_.end() - 1; ++it) add(whole->sum, *it);
  }
  Span span = whole->sum;
  add(span, seconds_.back());
  return span;
}

}  // namespace guide
