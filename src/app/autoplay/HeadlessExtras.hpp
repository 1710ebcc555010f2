#pragma once
#include <fstream>
#include <iosfwd>
#include <optional>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/autoplay/Autoplayer.hpp"
#include "app/autoplay/BalanceReport.hpp"

namespace app {

// What a headless run does between frames besides its script, as the options ask: the autoplayer
// (with its log) and the balance report.
class HeadlessExtras {
 public:
  // False after a message on `err` when the log cannot be written.
  bool Open(const PlayOptions& options, eng::Scene& scene, std::ostream& err);
  BetweenFrames Hook();
  // Writes the report at the end of the run; false after a message on `err`.
  bool Finish(const RunFacts& facts, std::ostream& err);

 private:
  std::optional<std::filesystem::path> reportDir_;
  std::ofstream log_;
  std::optional<Autoplayer> autoplayer_;
  std::optional<BalanceReport> report_;
};

}  // namespace app
