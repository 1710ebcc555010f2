/*
 * Turns the rate settings and the window's visibility into a frame interval, and sleeps to
 * deadlines spaced by it.
 */
#include "platform/sdl/FramePacer.hpp"

#include <algorithm>
#include <thread>

namespace eng::sdl {

double FrameInterval(const FrameRates& rates, WindowLook look) {
  const int display = rates.displayHz > 0 ? rates.displayHz : 60;
  switch (look) {
    case WindowLook::Hidden: return FrameRates::kHiddenWakeSeconds;
    case WindowLook::Unfocused: {
      // The focused rate caps the unfocused one: limits of 20 and 30 give 20.
      const int focused = rates.limit > 0 ? std::min(rates.limit, display) : display;
      const int fps = rates.unfocused > 0 ? std::min(rates.unfocused, focused) : focused;
      return 1.0 / fps;
    }
    case WindowLook::Focused: break;
  }
  return 1.0 / (rates.limit > 0 ? std::min(rates.limit, display) : display);
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, double interval) {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  if (!started_) {
    deadline_ = now;
    started_ = true;
  }
  deadline_ += step;
  // With 10 ms steps and a last deadline of 100, now = 115 keeps 110 and the next frame can catch
  // up; now = 125 restarts at 125. Both count as late.
  if (deadline_ < now - step) {
    // A stall (the window dragged, the machine asleep, a slow frame): the clock starts again.
    deadline_ = now;
    ++late_;
  } else if (deadline_ < now) {
    ++late_;
  }
  return deadline_;
}

void FramePacer::Wait(double interval) {
  const Clock::time_point due = Next(Clock::now(), interval);
  std::this_thread::sleep_until(due);
}

}  // namespace eng::sdl
