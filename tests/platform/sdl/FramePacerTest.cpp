// The window's frame limiter: deadlines that do not drift, stalls that do not turn into bursts, and the
// rates for how the window is seen.
#include "platform/sdl/FramePacer.hpp"

#include <gtest/gtest.h>

namespace {

using eng::sdl::FrameInterval;
using eng::sdl::FramePacer;
using eng::sdl::FrameRates;
using eng::sdl::WindowLook;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacer, DeadlinesKeepTheirBeatHoweverLongEachFrameTook) {
  FramePacer pacer;
  const Clock::time_point start{};
  Clock::time_point now = start, due{};
  // Frames that take 3 to 15 ms of a 1/60 s interval: each sleeps the rest, none drifts.
  for (int frame = 1; frame <= 600; ++frame) {
    due = pacer.Next(now, 1.0 / 60);
    now = due + std::chrono::milliseconds(3 + frame % 13);
  }
  EXPECT_NEAR(Seconds(due - start), 10.0, 1e-6) << "600 frames at 60 a second take 10 seconds";
  EXPECT_EQ(pacer.framesLate(), 0);
}

TEST(FramePacer, ALateFrameIsCaughtUpOnceAndAStallStartsTheClockAgain) {
  FramePacer pacer;
  Clock::time_point now{};
  Clock::time_point due = pacer.Next(now, 0.1);
  // 150 ms late: the next is due at once, then the beat goes on from the old deadlines.
  now = due + 150ms;
  due = pacer.Next(now, 0.1);
  EXPECT_LE(due, now) << "due at once";
  EXPECT_NEAR(Seconds(due.time_since_epoch()), 0.2, 1e-9);
  // A stall of a few seconds: no burst of frames to make up for it.
  now = due + 5s;
  due = pacer.Next(now, 0.1);
  EXPECT_EQ(due, now);
  EXPECT_NEAR(Seconds(pacer.Next(now, 0.1) - now), 0.1, 1e-9);
  EXPECT_EQ(pacer.framesLate(), 2);
}

TEST(FrameInterval, FollowsTheLimitTheFocusAndTheDisplay) {
  const struct {
    int limit, unfocused, display;
    WindowLook look;
    double fps;
  } cases[] = {
      {0, 30, 60, WindowLook::Focused, 60},     // the display's rate
      {0, 30, 144, WindowLook::Focused, 144},
      {0, 30, 0, WindowLook::Focused, 60},      // a display that cannot tell
      {30, 30, 60, WindowLook::Focused, 30},
      {60, 30, 50, WindowLook::Focused, 50},    // never faster than the display
      {0, 30, 60, WindowLook::Unfocused, 30},
      {30, 50, 60, WindowLook::Unfocused, 30},  // unfocused is never faster than focused
      {0, 30, 60, WindowLook::Hidden, 10},      // a few wakes a second
  };
  for (const auto& c : cases) {
    FrameRates rates;
    rates.limit = c.limit;
    rates.unfocused = c.unfocused;
    rates.displayHz = c.display;
    EXPECT_NEAR(FrameInterval(rates, c.look), 1.0 / c.fps, 1e-9)
        << c.limit << " / " << c.unfocused << " at " << c.display << " Hz";
  }
  // The game steps at most kMaxFixedStepsPerFrame × 20 ms whole a frame: a hidden wake stays well inside.
  EXPECT_LT(FrameRates::kHiddenWakeSeconds, 0.16);
}

}  // namespace
