#include "app/StatisticsKeeper.hpp"

#include <algorithm>
#include <ostream>

#include "app/Game.hpp"
#include "app/StatisticsFile.hpp"
#include "platform/DurableFile.hpp"
#include "run/GMMove.hpp"
#include "scene/StatsPanel.hpp"

namespace app {

namespace {

constexpr std::chrono::seconds kSaveEvery{30};
// A longer frame is a stall (the machine slept), whose time is played as time away, not live.
constexpr double kLongestLiveFrame = 0.25;

}  // namespace

StatisticsKeeper::StatisticsKeeper(Game& game, const std::filesystem::path& dataDir, std::ostream& err)
    : scene_(game.scene()),
      panel_(game.scene().FindObjectOfType<scene::StatsPanel>()),
      run_(game.scene().FindObjectOfType<GMMove>()),
      err_(err),
      lastSave_(std::chrono::steady_clock::now()) {
  if (!panel_ || dataDir.empty()) return;
  file_ = StatisticsFile(dataDir);
  panel_->Kept = LoadStatistics(file_, err_);
}

void StatisticsKeeper::Played(double seconds) {
  if (!panel_) return;
  if (run_ && run_->GameStart()) panel_->PlayedSeconds += std::clamp(seconds, 0.0, kLongestLiveFrame);
  if (std::chrono::steady_clock::now() - lastSave_ >= kSaveEvery) Save();
}

void StatisticsKeeper::Save() {
  lastSave_ = std::chrono::steady_clock::now();
  if (!panel_ || file_.empty()) return;
  try {
    SaveStatistics(file_, panel_->Now());
    failing_ = false;
  } catch (const eng::WriteError& e) {
    // Where the game's own saving already fails, the player has been told why.
    if (!failing_ && scene_.SavingProblem() == 0) err_ << "orbalune: the statistics were not saved: " << e.what() << "\n";
    failing_ = true;
  }
}

}  // namespace app
