#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Recording.hpp"
#include "platform/Scene.hpp"
#include "platform/headless/HeadlessClock.hpp"

namespace app {

// The local clock of a replay: the readings the recorded session made, in order; past them (a replay
// that went another way), the headless clock.
class ReplayOs final : public eng::HeadlessOs {
 public:
  ReplayOs(const eng::VirtualClock& clock, const std::vector<RecordedInput>& inputs);
  std::chrono::system_clock::time_point Now() const override;
  // Readings the replay asked for beyond those recorded.
  uint64_t UnrecordedReadings() const { return unrecorded_; }

 private:
  mutable std::deque<std::chrono::system_clock::time_point> readings_;
  mutable uint64_t unrecorded_ = 0;
};

// Puts a recording's input back into a scene, frame by frame, as it first arrived.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(const std::vector<RecordedInput>& inputs) : inputs_(inputs) {}
  // Applies the input recorded before frame `frame`; returns that frame's length in seconds. Inputs
  // that find nothing to act on (the replay went another way) are noted on `log`.
  double BeforeFrame(uint64_t frame, eng::Scene& scene, std::ostream& log);
  // Recorded inputs that did not act as they did in the recording.
  uint64_t Misses() const { return misses_; }

 private:
  void Apply(const RecordedInput& input, eng::Scene& scene, std::ostream& log);
  void Miss(const RecordedInput& input, const std::string& why, std::ostream& log);

  const std::vector<RecordedInput>& inputs_;
  size_t next_ = 0;
  double frameSeconds_ = eng::VirtualClock::kFrameSeconds;
  uint64_t misses_ = 0;
};

}  // namespace app
