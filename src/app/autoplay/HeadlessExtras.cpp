/*
 * Creates the optional autoplayer and balance report, runs them between frames and writes the
 * report at the end. Open comes first, then Hook, then Finish with the run's facts.
 */
#include "app/autoplay/HeadlessExtras.hpp"

#include <ostream>

namespace app {

bool HeadlessExtras::Open(const PlayOptions& options, eng::Scene& scene, std::ostream& err) {
  if (options.autoplayLog) {
    log_.open(*options.autoplayLog, std::ios::binary | std::ios::trunc);
    if (!log_) {
      err << "orbalune: cannot write the autoplay log " << options.autoplayLog->string() << "\n";
      return false;
    }
  }
  if (options.autoplay) autoplayer_.emplace(scene, options.autoplayLog ? &log_ : nullptr);
  if (options.report) {
    reportDir_ = options.report;
    report_.emplace(scene);
  }
  return true;
}

BetweenFrames HeadlessExtras::Hook() {
  if (!autoplayer_ && !report_) return {};
  // The callback captures this object by pointer, so the object must outlive it and not move.
  return [this](double seconds) {
    // Inputs go first, so the report observes the state after them.
    if (autoplayer_) autoplayer_->Play(seconds);
    if (report_) report_->Observe(seconds);
  };
}

bool HeadlessExtras::Finish(const RunFacts& facts, std::ostream& err) {
  log_.flush();
  if (!report_) return true;
  report_->Finish(facts.simulatedSeconds);
  return report_->Write(*reportDir_, err);
}

}  // namespace app
