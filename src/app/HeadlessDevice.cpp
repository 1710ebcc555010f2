#include "app/HeadlessDevice.hpp"

#include <unistd.h>

#include <cmath>
#include <thread>

#include "platform/sdl/Screenshot.hpp"

namespace app {

namespace {

// A full-speed run passes a game second in well under a millisecond; writing the store (a new file,
// flushed and renamed) every game second would cost more than the game itself.
constexpr std::chrono::milliseconds kFastRunFlushInterval{200};

}  // namespace

HeadlessDevice::HeadlessDevice(double seconds, Speed speed, std::unique_ptr<ProgressBar> progress,
                               PixelSize screenshotSize)
    : framesToRun_(static_cast<uint64_t>(std::llround(seconds / eng::VirtualClock::kFrameSeconds))),
      speed_(speed),
      progress_(std::move(progress)),
      screenshotSize_(screenshotSize) {}

std::chrono::milliseconds HeadlessDevice::MinimumFlushInterval() const {
  return speed_ == Speed::Max ? kFastRunFlushInterval : std::chrono::milliseconds(0);
}

std::optional<double> HeadlessDevice::BeginFrame(eng::Scene&) {
  if (clock_.Frames() >= framesToRun_) return std::nullopt;
  if (clock_.Frames() == 0) wallStart_ = std::chrono::steady_clock::now();  // real time runs from here
  return eng::VirtualClock::kFrameSeconds;
}

void HeadlessDevice::EndFrame(const eng::Scene&, double) {
  clock_.Tick();
  if (speed_ == Speed::Real)
    std::this_thread::sleep_until(wallStart_ + std::chrono::duration<double>(clock_.Seconds()));
  if (progress_) progress_->Update(clock_.Seconds());
}

void HeadlessDevice::Stop() {
  if (progress_) progress_->Finish();
}

bool HeadlessDevice::Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) {
  return OffscreenScreenshot(scene, screenshotSize_, png, why);
}

std::unique_ptr<ProgressBar> TerminalProgress(std::ostream& err, double seconds) {
  return std::make_unique<ProgressBar>(err, ::isatty(STDERR_FILENO) != 0, seconds);
}

bool OffscreenScreenshot(const eng::Scene& scene, PixelSize size, const std::filesystem::path& png,
                         std::string& why) {
  return eng::sdl::SaveScreenshot(scene, size.width, size.height, png, why);
}

}  // namespace app
