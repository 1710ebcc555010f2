#pragma once
#include <string>
#include <vector>

#include "platform/LocalGameServices.hpp"

// The seven identifiers of the game's entries on the game-services account, as data/scene.toml
// lists them.
struct GameServiceIds {
  std::string bestDistance;                    // leaderboard: best distance, whole light-years
  std::string meteorsDestroyed;                // leaderboard: meteors destroyed
  std::string firstBasicUpgrade;               // achievement: first basic upgrade
  std::string addonA, addonB, addonC, addonD;  // achievements: add-on bought
};

// Makes these the identifiers in use (GPGSMain's three among them); the scene loader calls it.
void ApplyGameServiceIds(const GameServiceIds& ids);
const GameServiceIds& CurrentGameServiceIds();

// The entries of the local services' screens, with their titles.
std::vector<eng::LocalServicesEntry> LeaderboardEntries(const GameServiceIds& ids);
std::vector<eng::LocalServicesEntry> AchievementEntries(const GameServiceIds& ids);
