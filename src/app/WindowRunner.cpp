#include "app/WindowRunner.hpp"

#include <algorithm>
#include <chrono>

namespace app {

namespace {
// A long stall (the window dragged, the machine asleep) does not turn into a burst of game time.
constexpr double kLongestFrame = 0.25;
}  // namespace

RunFacts RunWindow(Game& game, eng::sdl::SdlWindow& window, ScriptPlayer& script,
                   std::optional<double> seconds, std::ostream& log,
                   const std::vector<FrameObserver*>& observers) {
  using Clock = std::chrono::steady_clock;
  eng::Scene& scene = game.scene();
  const eng::Os& os = *game.services().os;
  const auto start = Clock::now();
  auto last = start;
  RunFacts facts;
  double device = 0;
  while (!os.quitRequested && (!seconds || device < *seconds) && window.PumpEvents(scene)) {
    // As headless: the first frame runs the start-up, the script's input follows it.
    if (facts.frames > 0) script.RunDue(device, scene, log);
    const auto now = Clock::now();
    const double elapsed = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
    last = now;
    for (FrameObserver* observer : observers) observer->BeforeFrame(scene, elapsed);
    scene.Frame(elapsed);
    window.Present(scene);
    window.Pace();
    device += elapsed;
    for (FrameObserver* observer : observers) observer->AfterFrame(device);
    ++facts.frames;
  }
  game.SaveAndFlush();
  facts.simulatedSeconds = device;
  facts.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  facts.quit = os.quitRequested;
  return facts;
}

}  // namespace app
