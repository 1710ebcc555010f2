#pragma once
#include <fstream>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/FrameObserver.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/autoplay/AutoplayObservers.hpp"

namespace app {

// What a headless run carries beside its script, as the options ask: the autoplayer (with its log) and
// the balance report, each watching the frames.
class HeadlessExtras {
 public:
  // False after a message on `err` when the log cannot be written.
  bool Open(const PlayOptions& options, eng::Scene& scene, std::ostream& err);
  // The session's observers with these around them: the autoplayer first, so that its input is in
  // before anyone records the frame's input, the report last.
  std::vector<FrameObserver*> Around(const std::vector<FrameObserver*>& observers);
  // Writes the report at the end of the run; false after a message on `err`.
  bool Finish(const RunFacts& facts, std::ostream& err);

 private:
  std::optional<std::filesystem::path> reportDir_;
  std::ofstream log_;
  std::optional<AutoplayObserver> player_;
  std::optional<ReportObserver> reporter_;
};

}  // namespace app
