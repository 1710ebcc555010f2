/*
 * Keeps a minute of play in a ring of seconds, turning running totals into per-second differences
 * and summing them on request.
 */
#include "guide/IncomeMeter.hpp"

#include <algorithm>

namespace guide {

void IncomeMeter::Played(double seconds, const Totals& now) {
  Second& current = seconds_[back_];
  current.earned += now.earned - last_.earned;
  current.lost += now.lost - last_.lost;
  current.charged += now.charged - last_.charged;
  current.played += seconds;
  last_ = now;
  // Steps are not split: 0.99 s plus a step of 0.02 s closes a second of 1.01 s.
  if (current.played < 1) return;
  back_ = (back_ + 1) % kSeconds;
  seconds_[back_] = {};
  count_ = std::min(count_ + 1, kSeconds);
  ++completed_;
}

IncomeMeter::Span IncomeMeter::Last(size_t seconds) const {
  const auto add = [](Span& span, const Second& second) {
    span.earned += second.earned;
    span.lost += second.lost;
    span.charged += second.charged;
    span.seconds += second.played;
  };
  const size_t count = std::min(count_, std::min(seconds, kSeconds));
  if (count == 0) return {};
  WholeSeconds* whole = std::find_if(std::begin(whole_), std::end(whole_), [&](const WholeSeconds& w) {
    return w.completed == completed_ && w.count == count;
  });
  if (whole == std::end(whole_)) {
    // Overwrites a sum from an earlier second if it can, so two spans asked in turn do not push
    // each other out.
    whole = whole_[0].completed == completed_ ? &whole_[1] : &whole_[0];
    *whole = {count, completed_, {}};
    for (size_t age = count - 1; age > 0; --age) add(whole->sum, Back(age));  // oldest first
  }
  Span span = whole->sum;
  add(span, Back(0));
  return span;
}

}  // namespace guide
