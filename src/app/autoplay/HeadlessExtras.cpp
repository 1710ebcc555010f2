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
  if (options.autoplay) player_.emplace(scene, options.autoplayLog ? &log_ : nullptr);
  if (options.report) {
    reportDir_ = options.report;
    reporter_.emplace(scene);
  }
  return true;
}

std::vector<FrameObserver*> HeadlessExtras::Around(const std::vector<FrameObserver*>& observers) {
  std::vector<FrameObserver*> all;
  if (player_) all.push_back(&*player_);
  all.insert(all.end(), observers.begin(), observers.end());
  if (reporter_) all.push_back(&*reporter_);
  return all;
}

bool HeadlessExtras::Finish(const RunFacts& facts, std::ostream& err) {
  log_.flush();
  if (!reporter_) return true;
  reporter_->report().Finish(facts.simulatedSeconds);
  return reporter_->report().Write(*reportDir_, err);
}

}  // namespace app
