#pragma once
#include <chrono>

namespace eng::sdl {

// How often the window draws: at most the frame rate limit while it is looked at, less while another
// window has the focus, and not at all while it cannot be seen (minimised, hidden) — then it only
// wakes a few times a second so that the game's fixed steps keep up with real time.
struct FrameRates {
  int limit = 0;         // frames a second at most while focused; 0: the display's refresh rate
  int unfocused = 30;    // frames a second at most while another window has the focus
  int displayHz = 60;    // the display's refresh rate (60 when it cannot tell)
  static constexpr double kHiddenWakeSeconds = 0.1;  // well under the longest frame the game steps whole
};

enum class WindowLook { Focused, Unfocused, Hidden };

// The time between frames for how the window is seen; never shorter than the display's refresh.
double FrameInterval(const FrameRates& rates, WindowLook look);

// A frame limiter on a deadline clock: each frame's deadline is the last one plus the interval, so
// frames neither drift nor bunch up however long a frame or its present took (the sleep is what is
// left of the interval). A frame later than a whole interval starts the clock afresh instead of
// hurrying to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The time the next frame is due, for a frame that has just ended at `now`, `interval` seconds
  // apart. A change of interval counts from the last deadline.
  Clock::time_point Next(Clock::time_point now, double interval);
  // Next() for the clock's now, then sleeps until that time.
  void Wait(double interval);

  int framesLate() const { return late_; }

 private:
  Clock::time_point deadline_{};
  bool started_ = false;
  int late_ = 0;
};

}  // namespace eng::sdl
