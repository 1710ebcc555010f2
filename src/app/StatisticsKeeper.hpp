#pragma once
#include <chrono>
#include <filesystem>
#include <iosfwd>

#include "platform/Ref.hpp"
#include "platform/Scene.hpp"

class GMMove;
namespace scene {
class StatsPanel;
}

namespace app {

class Game;

// Keeps the statistics screen's totals across sessions: hands the file's totals to the screen, counts
// the session's live play (frames past the title; a time away's catch-up plays none of these) and
// writes the totals back every half minute of wall time and when the session ends or saves. A disk
// that refuses is said once on `err` (not at all when the game's own saving already said it); the game
// plays on.
class StatisticsKeeper {
 public:
  StatisticsKeeper(Game& game, const std::filesystem::path& dataDir, std::ostream& err);

  // After each live frame of `seconds` on the device clock.
  void Played(double seconds);
  // Writes the totals now.
  void Save();

 private:
  eng::Scene& scene_;
  eng::Ref<scene::StatsPanel> panel_;
  eng::Ref<GMMove> run_;
  std::filesystem::path file_;
  std::ostream& err_;
  std::chrono::steady_clock::time_point lastSave_;
  bool failing_ = false;
};

}  // namespace app
