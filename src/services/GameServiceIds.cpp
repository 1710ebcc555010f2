/*
 * Pairs a scene's leaderboard and achievement identifiers with the Korean titles shown for them,
 * in the order the local services' screens receive them.
 */
#include "services/GameServiceIds.hpp"

std::vector<eng::LocalServicesEntry> LeaderboardEntries(const GameServiceIds& ids) {
  return {{ids.bestDistance, "최고 거리 (광년)"}, {ids.meteorsDestroyed, "파괴한 운석"}};
}

std::vector<eng::LocalServicesEntry> AchievementEntries(const GameServiceIds& ids) {
  return {{ids.firstBasicUpgrade, "첫 기본 무기 업그레이드"},
          {ids.addonA, "애드온 A 구입"},
          {ids.addonB, "애드온 B 구입"},
          {ids.addonC, "애드온 C 구입"},
          {ids.addonD, "애드온 D 구입"}};
}
