#pragma once
// A backup of the run a player keeps outside the game: the record the cloud would get now, in a
// saved-game file (its checksum line refuses a copy damaged in any byte). `orbalune save import`
// takes the same file.
//
//   std::string file = MakeBackup(scene, now);         // the bytes to hand the player
//   BackupCheck check = CheckBackup(bytes);            // refused, or what it holds (and what was clamped)
//   RestoreBackup(scene, check.record);                // the run becomes the backup's
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/SaveEntry.hpp"

namespace eng {
class Scene;
}

namespace app {

// What a backup holds, as a player would recognise the run.
struct BackupFacts {
  double lightYear = 0, bestLightYear = 0;
  double money = 0;
  int64_t stones = 0, powerStones = 0;
  int64_t basicLevel = 0, addonLevels = 0, superLevels = 0;  // the sums over the add-ons and supers
};
BackupFacts FactsOf(const SaveEntry& entry);

struct BackupCheck {
  std::optional<std::string> refused;  // why the file is not a backup this game can take (for the log)
  std::vector<uint8_t> record;         // the record to restore, its values within the game's ranges
  BackupFacts facts;
  std::vector<std::string> clamped;    // one note per value the game's ranges changed
};

// The run's record now (the game's own cloud record) in a saved-game file described with `now`.
// Throws std::logic_error when the scene has no cloud save to build it.
std::string MakeBackup(eng::Scene& scene, std::chrono::system_clock::time_point now);
// Reads a backup: a saved-game file (its checksum must hold) or a bare record as older exports wrote.
BackupCheck CheckBackup(std::string_view bytes);
// The run becomes the record's (through the cloud load's own path); false when the scene has no cloud
// save or the record is refused. The caller saves.
bool RestoreBackup(eng::Scene& scene, const std::vector<uint8_t>& record);

}  // namespace app
