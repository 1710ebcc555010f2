#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/CommandLine.hpp"
#include "app/Device.hpp"
#include "app/ProgressBar.hpp"
#include "platform/headless/CountingAudio.hpp"
#include "platform/headless/HeadlessClock.hpp"

namespace app {

// No window and no audio device: frames of 1/60 s of a virtual clock for `seconds` (the clock runs on
// while the game's time scale is 0, so a paused game still ends), as fast as the CPU allows or
// sleeping to real time, with a progress bar on the terminal. The local time is the virtual clock's
// (from 2026-01-01 12:00 UTC), so the same input gives the same run. A screenshot renders the last
// frame offscreen at `screenshotSize`.
class HeadlessDevice : public Device {
 public:
  HeadlessDevice(double seconds, Speed speed, std::unique_ptr<ProgressBar> progress = nullptr,
                 PixelSize screenshotSize = {});

  eng::Os& Os() override { return os_; }
  eng::AudioDevice& Audio() override { return audio_; }
  std::chrono::milliseconds MinimumFlushInterval() const override;
  std::optional<double> BeginFrame(eng::Scene& scene) override;
  void EndFrame(const eng::Scene& scene, double seconds) override;
  double Seconds() const override { return clock_.Seconds(); }
  void Stop() override;
  bool Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) override;

  const eng::VirtualClock& clock() const { return clock_; }
  eng::CountingAudio& audio() { return audio_; }

 private:
  uint64_t framesToRun_;
  eng::VirtualClock clock_;
  eng::HeadlessOs os_{clock_};
  eng::CountingAudio audio_;
  Speed speed_ = Speed::Max;
  std::unique_ptr<ProgressBar> progress_;
  PixelSize screenshotSize_;
  std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

// A progress bar on `err` when stderr is a terminal (else silent), for a run of `seconds` of the device
// clock.
std::unique_ptr<ProgressBar> TerminalProgress(std::ostream& err, double seconds);

// Writes the scene's last frame rendered offscreen at `size` as a PNG file; false with a message.
bool OffscreenScreenshot(const eng::Scene& scene, PixelSize size, const std::filesystem::path& png,
                         std::string& why);

}  // namespace app
