#pragma once
#include <chrono>
#include <iosfwd>

namespace app {

// A one-line progress bar on a terminal ("[#####.....]  50%  30/60 s"), redrawn at most ten times a
// second; silent when disabled (stderr is not a terminal).
class ProgressBar {
 public:
  ProgressBar(std::ostream& out, bool enabled, double totalSeconds);
  void Update(double doneSeconds);
  // Clears the bar so the summary line starts on a clean line.
  void Finish();

 private:
  void Draw(double doneSeconds);
  std::ostream& out_;
  bool enabled_;
  double total_;
  std::chrono::steady_clock::time_point lastDraw_{};
  bool drawn_ = false;
};

}  // namespace app
