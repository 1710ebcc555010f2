#include "services/GameServiceIds.hpp"

std::vector<eng::LocalServicesEntry> LeaderboardEntries(const GameServiceIds& ids) {
  return {{ids.bestDistance, "최고 거리 (광년)"}, {ids.meteorsDestroyed, "파괴한 운석"}};
}

// Add-ons A to D by the names the shop gives them.
std::vector<eng::LocalServicesEntry> AchievementEntries(const GameServiceIds& ids) {
  return {{ids.firstBasicUpgrade, "첫 기본 무기 업그레이드"},
          {ids.addonA, "보조 무기 구입"},
          {ids.addonB, "GPS 추적 미사일 구입"},
          {ids.addonC, "기폭 미사일 구입"},
          {ids.addonD, "플라즈마 레이저 구입"}};
}
