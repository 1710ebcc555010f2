#pragma once
#include <cstddef>
#include <cstdint>
#include <array>

namespace guide {

// What the run earned and lost over the last minute of play, second by second. Time off the run (a
// menu, a dialog, the title) does not count: the minute is one of play.
class IncomeMeter {
 public:
  static constexpr size_t kSeconds = 60;
  struct Totals {
    double earned = 0, lost = 0, charged = 0;  // running totals: what kills paid, what hits took and cost
  };
  struct Span {
    double earned = 0, lost = 0, charged = 0;
    double seconds = 0;  // of play the span covers (less than asked early in a run)
    double Net() const { return earned - lost; }
  };

  // One step of `seconds` of play that ended at these running totals.
  void Played(double seconds, const Totals& now);
  // Totals that moved while nothing was played (a loaded save, a time away) start from here.
  void Rebase(const Totals& now) { last_ = now; }
  // The last `seconds` of play, at most kSeconds: the second under way and the whole ones before it.
  Span Last(size_t seconds = kSeconds) const;

 private:
  struct Second {
    double earned = 0, lost = 0, charged = 0, played = 0;
  };
  // The last kSeconds seconds in a ring (a step allocates nothing): `count_` of them, the one under way
  // at `back_`, the older ones before it.
  std::array<Second, kSeconds> seconds_{};
  size_t back_ = 0, count_ = 1;
  const Second& Back(size_t age) const { return seconds_[(back_ + kSeconds - age) % kSeconds]; }
  Totals last_;
  // Last runs every frame: the sums of its whole seconds (all but the back one), in the same order,
  // kept for the two spans asked until the next second completes.
  struct WholeSeconds {
    size_t count = 0;
    uint64_t completed = ~uint64_t{0};
    Span sum;
  };
  uint64_t completed_ = 0;  // seconds completed so far
  mutable WholeSeconds whole_[2];
};

}  // namespace guide
