#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/FrameObserver.hpp"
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

// Puts a recording's input back into a scene, frame by frame, as it first arrived: the pointer, keys,
// typed text and camera, the clicks, typing and direct calls. (The frames' lengths and the clock's
// readings are the replay device's.) At the end it says whether the replay ended in the recorded game state.
class ReplayInput final : public FrameObserver {
 public:
  // `log`: where the inputs that find nothing to act on (the replay went another way) are noted.
  ReplayInput(const Recording& recording, const ReplayOs& os, std::ostream& log)
      : recording_(recording), os_(os), log_(log) {}
  // Applies the input recorded before this frame.
  void BeforeFrame(eng::Scene& scene, const Frame& frame) override;
  // The verdict: 0 the recorded game state, whatever the interface (or a recording without an end to
  // compare with, or of the first format with every input landing), 1 another one.
  int Finish(const RunFacts& facts, std::ostream& out, std::ostream& err) override;
  // Recorded inputs that did not act as they did in the recording.
  uint64_t Misses() const { return misses_; }

 private:
  void Apply(const RecordedInput& input, eng::Scene& scene);
  void Miss(const RecordedInput& input, const std::string& why);

  const Recording& recording_;
  const ReplayOs& os_;
  std::ostream& log_;
  size_t next_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace app
