/*
 * Opens the autoplayer's log before a run and turns the end-of-run work of both observers into a
 * status, 0 unless the report could not be written.
 */
#include "app/autoplay/AutoplayObservers.hpp"

#include <ostream>

#include "app/Summary.hpp"

namespace app {

std::unique_ptr<AutoplayObserver> AutoplayObserver::Open(eng::Scene& scene,
                                                         const std::optional<std::filesystem::path>& logFile,
                                                         std::ostream& err) {
  // Having no log is not a failure, so null is left to mean only a file that did not open.
  if (!logFile) return std::make_unique<AutoplayObserver>(scene, nullptr);
  std::unique_ptr<AutoplayObserver> observer(new AutoplayObserver(scene, *logFile));
  if (!observer->logFile_) {
    err << "orbalune: cannot write the autoplay log " << logFile->string() << "\n";
    return nullptr;
  }
  return observer;
}

int AutoplayObserver::Finish(const RunFacts&, std::ostream&, std::ostream&) {
  if (logFile_.is_open()) logFile_.flush();
  return 0;
}

int ReportObserver::Finish(const RunFacts& facts, std::ostream&, std::ostream& err) {
  // The report is completed even without a directory, so report() can still be read afterwards.
  report_.Finish(facts.simulatedSeconds);
  if (!dir_) return 0;
  return report_.Write(*dir_, err) ? 0 : 1;
}

}  // namespace app
