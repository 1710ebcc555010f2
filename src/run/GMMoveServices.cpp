// Leaderboards, achievements and the sharing reward. Scores and achievements are reported only when
// the player opens their screens; the completions' results are not used.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/GameObject.hpp"
#include "platform/GameServices.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "state/StateStore.hpp"

namespace {

constexpr int32_t kSharingReward = 5;

void Ignore(bool) {}

// Cut toward zero to 32 bits; beyond the range it saturates instead of being undefined.
int32_t WholeLightYears(float lightYears) {
  if (std::isnan(lightYears)) return 0;
  if (lightYears >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (lightYears < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(lightYears);
}

}  // namespace

void GMMove::ShowLeaderBoard() {
  eng::GameServices& services = *scene().services().gameServices;
  services.ReportScore(static_cast<int64_t>(WholeLightYears(State().run.BestLightYear)),
                       ServiceIds.bestDistance, Ignore);
  services.ReportScore(static_cast<int64_t>(State().wallet.KillStones), ServiceIds.meteorsDestroyed, Ignore);
  services.ShowLeaderboards();
}

void GMMove::ShowAchievements() {
  eng::GameServices& services = *scene().services().gameServices;
  const state::Levels& levels = State().levels;
  const GameServiceIds& ids = ServiceIds;
  // Add-ons by their index: A is 0.
  const auto owned = [&](size_t addon) { return levels.AddonLev.size() > addon && levels.AddonLev[addon] > 0; };
  const struct {
    bool earned;
    const std::string& id;
  } achievements[] = {
      {levels.BasicLevel > 0, ids.firstBasicUpgrade},
      {owned(0), ids.addonA},
      {owned(1), ids.addonB},
      {owned(2), ids.addonC},
      {owned(3), ids.addonD},
  };
  for (const auto& achievement : achievements)
    if (achievement.earned) services.ReportProgress(achievement.id, 100.0, Ignore);
  services.ShowAchievements();
}

void GMMove::FaceBookSharing() {
  if (State().run.FBShare != 0) return;
  State().run.FBShare = 1;
  State().wallet.AddStones(kSharingReward);
  state::SaveToStore(*scene().services().prefs, State());
}
