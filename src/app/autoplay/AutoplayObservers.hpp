#pragma once
#include <iosfwd>

#include "app/FrameObserver.hpp"
#include "app/autoplay/Autoplayer.hpp"
#include "app/autoplay/BalanceReport.hpp"

namespace app {

// The autoplayer beside a session's frames: it plays between two frames, at the device time the last
// one ended (when a script's commands run), from the frame after the start-up on.
class AutoplayObserver final : public FrameObserver {
 public:
  AutoplayObserver(eng::Scene& scene, std::ostream* log) : autoplayer_(scene, log) {}
  void BeforeFrame(const eng::Scene&, double) override {
    if (seconds_ > 0) autoplayer_.Play(seconds_);
  }
  void AfterFrame(double deviceSeconds) override { seconds_ = deviceSeconds; }

 private:
  Autoplayer autoplayer_;
  double seconds_ = 0;
};

// The balance report beside a session's frames: it looks after each one.
class ReportObserver final : public FrameObserver {
 public:
  explicit ReportObserver(const eng::Scene& scene) : report_(scene) {}
  void BeforeFrame(const eng::Scene&, double) override {}
  void AfterFrame(double deviceSeconds) override { report_.Observe(deviceSeconds); }
  BalanceReport& report() { return report_; }

 private:
  BalanceReport report_;
};

}  // namespace app
