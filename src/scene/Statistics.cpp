/*
 * Adds one session's counters to a copy of the earlier totals and returns it, so the same totals
 * can be combined again as the session goes on.
 */
#include "scene/Statistics.hpp"

#include <algorithm>

#include "platform/Services.hpp"

namespace scene {

Statistics WithSession(Statistics kept, const eng::Services& services, double playedSeconds, float bestLightYear) {
  kept.playedSeconds += playedSeconds;
  kept.bestLightYear = std::max(kept.bestLightYear, bestLightYear);
  // A counter "kills.basic" at 3 adds 3 to the group "basic".
  for (const auto& [name, count] : services.stats)
    if (name.starts_with(kKillsPrefix)) kept.kills[name.substr(kKillsPrefix.size())] += count;
  if (auto won = services.stats.find("quests.won"); won != services.stats.end()) kept.questsWon += won->second;
  kept.earned += services.ledger.earned;
  kept.lost += services.ledger.lost;
  kept.rockMoney += services.feats.rockMoney;
  kept.rocksBroken += services.feats.rocksBroken;
  return kept;
}

}  // namespace scene
