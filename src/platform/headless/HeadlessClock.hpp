#pragma once
#include <chrono>
#include <cstdint>

#include "platform/Os.hpp"

namespace eng {

// The device clock of a headless run: frames of 1/60 s of virtual time, whatever the wall clock does.
class VirtualClock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  uint64_t Frames() const { return frames_; }
  double Seconds() const { return static_cast<double>(frames_) * kFrameSeconds; }
  void Tick() { ++frames_; }

 private:
  uint64_t frames_ = 0;
};

// The operating system of a headless run: requests are recorded, and the local time is the virtual
// clock from a fixed start, so the same input gives the same run (saved-game dates included).
class HeadlessOs : public RecordingOs {
 public:
  explicit HeadlessOs(const VirtualClock& clock) : clock_(&clock) {}
  std::chrono::system_clock::time_point Now() const override {
    return kStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(clock_->Seconds()));
  }
  // 2026-01-01 12:00:00 UTC.
  static constexpr std::chrono::system_clock::time_point kStart{std::chrono::seconds(1767268800)};

 private:
  const VirtualClock* clock_;
};

}  // namespace eng
