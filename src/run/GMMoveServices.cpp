// Leaderboards, achievements and the sharing reward. Scores and achievements are reported only when
// the player opens their screens; the completions' results are not used.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/GameObject.hpp"
#include "platform/GameServices.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "run/GPGSMain.hpp"
#include "services/GameServiceIds.hpp"
#include "ship/PlayerMove.hpp"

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

PlayerMove* Ship(const eng::Ref<eng::GameObject>& player) {
  eng::GameObject* object = player.Get();
  return object != nullptr ? object->GetComponent<PlayerMove>() : nullptr;
}

}  // namespace

void GMMove::ShowLeaderBoard() {
  eng::GameServices& services = *scene().services().gameServices;
  services.ReportScore(static_cast<int64_t>(WholeLightYears(BestLightYear)),
                       CurrentGameServiceIds().bestDistance, Ignore);
  if (const PlayerMove* ship = Ship(Player)) {
    services.ReportScore(static_cast<int64_t>(ship->KillStones), GPGSMain::leaderboard___, Ignore);
  }
  services.ShowLeaderboards();
}

void GMMove::ShowAchievements() {
  eng::GameServices& services = *scene().services().gameServices;
  if (const PlayerMove* ship = Ship(Player)) {
    const GameServiceIds& ids = CurrentGameServiceIds();
    const auto owned = [&](ship::AddonLetter letter) {
      const auto i = static_cast<size_t>(letter.index);
      return ship->AddonLev.size() > i && ship->AddonLev[i] > 0;
    };
    const struct {
      bool earned;
      const std::string& id;
    } achievements[] = {
        {ship->BasicLevel > 0, ids.firstBasicUpgrade}, {owned(ship::addon::A), ids.addonA},
        {owned(ship::addon::B), GPGSMain::achievement_gps___}, {owned(ship::addon::C), ids.addonC},
        {owned(ship::addon::D), GPGSMain::achievement___},
    };
    for (const auto& achievement : achievements)
      if (achievement.earned) services.ReportProgress(achievement.id, 100.0, Ignore);
  }
  services.ShowAchievements();
}

void GMMove::FaceBookSharing() {
  if (FBShare != 0) return;
  PlayerMove* ship = Ship(Player);
  if (ship == nullptr) return;
  FBShare = 1;
  // No cap of its own; saturating keeps a stored count at the top of the range from overflowing.
  ship->Stone = ship->Stone > std::numeric_limits<int32_t>::max() - kSharingReward
                    ? std::numeric_limits<int32_t>::max()
                    : ship->Stone + kSharingReward;
  Save();
  ship->Save();
}
