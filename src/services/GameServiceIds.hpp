#pragma once
#include <string>
#include <vector>

#include "platform/LocalGameServices.hpp"

// The seven identifiers of the game's entries on the game-services account, as data/scene.toml
// lists them. Each scene carries its own (GMMove::ServiceIds, set by the scene builder), so that two
// scenes in one process never share them. Three of them are the ones the game names on its own:
// `meteorsDestroyed` is leaderboard___, `addonB` achievement_gps___ and `addonD` achievement___.
struct GameServiceIds {
  std::string bestDistance;                    // leaderboard: best distance, whole light-years
  std::string meteorsDestroyed;                // leaderboard: meteors destroyed
  std::string firstBasicUpgrade;               // achievement: first basic upgrade
  std::string addonA, addonB, addonC, addonD;  // achievements: add-on bought
};

// The entries of the local services' screens, with their titles.
std::vector<eng::LocalServicesEntry> LeaderboardEntries(const GameServiceIds& ids);
std::vector<eng::LocalServicesEntry> AchievementEntries(const GameServiceIds& ids);
