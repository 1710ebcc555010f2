#pragma once
#include <cstdint>
#include <optional>

#include "app/Device.hpp"
#include "app/Recording.hpp"
#include "app/ReplayInput.hpp"
#include "platform/headless/CountingAudio.hpp"
#include "platform/headless/HeadlessClock.hpp"

namespace app {

// The device of a replay: headless, with the recorded session's clock. As many frames as it ran (its
// end says; a recording without one ran up to its last input), each as long as the recorded one, and
// the local clock read back as it was read then (ReplayOs). The device clock counts the seconds as
// the recorded session did: frames × their length, run by run of one length.
class ReplayDevice : public Device {
 public:
  explicit ReplayDevice(const Recording& recording);

  eng::Os& Os() override { return os_; }
  eng::AudioDevice& Audio() override { return audio_; }
  std::chrono::milliseconds MinimumFlushInterval() const override;
  std::optional<double> BeginFrame(eng::Scene& scene) override;
  void EndFrame(const eng::Scene& scene, double seconds) override;
  double Seconds() const override { return doneSeconds_ + static_cast<double>(runFrames_) * runSeconds_; }
  bool Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) override;

  const ReplayOs& replayOs() const { return os_; }

 private:
  const Recording& recording_;
  uint64_t framesToRun_;
  size_t next_ = 0;  // the next recorded input to look at for a frame length
  eng::VirtualClock clock_;
  ReplayOs os_;
  eng::CountingAudio audio_;
  double frameSeconds_ = eng::VirtualClock::kFrameSeconds;
  double doneSeconds_ = 0;  // the runs of one length that ended
  double runSeconds_ = eng::VirtualClock::kFrameSeconds;
  uint64_t runFrames_ = 0;
};

}  // namespace app
