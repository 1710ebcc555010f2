/*
 * Drives a game through fixed-length frames on a virtual clock, without a window. Between frames
 * the script runs first, then the hook; observers surround each scene frame. The clock ticks after
 * the scene but before AfterFrame, so observers see the time at the frame's end.
 */
#include "app/HeadlessRunner.hpp"

#include <chrono>
#include <cmath>
#include <thread>

namespace app {

RunFacts RunHeadless(Game& game, eng::VirtualClock& clock, ScriptPlayer& script, double seconds, Speed speed,
                     ProgressBar& progress, std::ostream& log, const BetweenFrames& betweenFrames,
                     const std::vector<FrameObserver*>& observers) {
  using Clock = std::chrono::steady_clock;
  const auto wallStart = Clock::now();
  // Rounded, because a quotient such as 599.9999 for ten seconds would lose a frame if truncated.
  const auto frames = static_cast<uint64_t>(std::llround(seconds / eng::VirtualClock::kFrameSeconds));
  eng::Scene& scene = game.scene();
  const eng::Os* os = game.services().os;
  RunFacts facts;
  while (clock.Frames() < frames && !os->quitRequested) {
    // The first frame runs the start-up; input stamped at time 0 arrives right after it.
    if (clock.Frames() > 0) {
      script.RunDue(clock.Seconds(), scene, log);
      if (betweenFrames) betweenFrames(clock.Seconds());
    }
    for (FrameObserver* observer : observers) observer->BeforeFrame(scene, eng::VirtualClock::kFrameSeconds);
    scene.Frame(eng::VirtualClock::kFrameSeconds);
    clock.Tick();
    for (FrameObserver* observer : observers) observer->AfterFrame(clock.Seconds());
    // The wake-up time counts from wallStart, not from the last frame, so one slow frame doesn't
    // delay all later ones.
    if (speed == Speed::Real)
      std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(clock.Seconds()));
    progress.Update(clock.Seconds());
  }
  game.SaveAndFlush();
  progress.Finish();
  facts.frames = clock.Frames();
  facts.simulatedSeconds = clock.Seconds();
  facts.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  facts.quit = os->quitRequested;
  return facts;
}

}  // namespace app
