/*
 * Paces a replay from its recording. BeginFrame gives the length of the coming frame, or nothing
 * once the virtual clock has counted all frames. EndFrame ticks that clock and groups equal
 * lengths into runs, from which Seconds() is computed.
 */
#include "app/ReplayDevice.hpp"

#include "app/HeadlessDevice.hpp"

namespace app {

namespace {

constexpr std::chrono::milliseconds kReplayFlushInterval{200};

uint64_t FramesOf(const Recording& recording) {
  if (recording.endFrames) return *recording.endFrames;
  // Frames count from 0, so a last input at frame 41 means 42 frames.
  return recording.inputs.empty() ? 0 : recording.inputs.back().frame + 1;
}

}  // namespace

ReplayDevice::ReplayDevice(const Recording& recording)
    : recording_(recording), framesToRun_(FramesOf(recording)), os_(clock_, recording.inputs) {}

std::chrono::milliseconds ReplayDevice::MinimumFlushInterval() const {
  return kReplayFlushInterval;
}

std::optional<double> ReplayDevice::BeginFrame(eng::Scene&) {
  if (clock_.Frames() >= framesToRun_) return std::nullopt;
  const std::vector<RecordedInput>& inputs = recording_.inputs;
  for (; next_ < inputs.size() && inputs[next_].frame <= clock_.Frames(); ++next_)
    if (inputs[next_].kind == RecordedInput::Kind::FrameSeconds) frameSeconds_ = inputs[next_].seconds;
  return frameSeconds_;
}

void ReplayDevice::EndFrame(const eng::Scene&, double seconds) {
  // Multiplying whole runs avoids the rounding drift of adding frame by frame. Three frames of 0.5
  // then two of 0.25 leave 1.5 in doneSeconds_ and a run of 2 × 0.25, so Seconds() is 2.0.
  if (seconds != runSeconds_) {
    doneSeconds_ += static_cast<double>(runFrames_) * runSeconds_;
    runSeconds_ = seconds;
    runFrames_ = 0;
  }
  clock_.Tick();
  ++runFrames_;
}

bool ReplayDevice::Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) {
  return OffscreenScreenshot(scene, PixelSize{}, png, why);
}

}  // namespace app
