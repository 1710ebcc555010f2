#include "server/Leaderboards.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace server {
namespace {

// The best distance grows only while the ship moves away: at most 5 light-years a second (the fast
// move), from where the warp can put it (1,920 light-years at most). It is a float that grows by
// 5 × 0.02 light-years each fixed step, so it stops at 2^21: from there a step is less than half of
// the float's spacing (0.25) and rounds away.
constexpr int64_t kDistanceStall = 1 << 21;
constexpr double kFastLightYearsPerSecond = 5;
constexpr int64_t kFarthestWarp = 1920;

constexpr auto kBoards = std::to_array<BoardRules>({
    {"orbalune_lb_best_distance", kDistanceStall, kFastLightYearsPerSecond, kFarthestWarp},
    // The count of meteors destroyed saturates at the top of a 32-bit count.
    {"orbalune_lb_meteors_destroyed", std::numeric_limits<int32_t>::max(), 0, 0},
});

}  // namespace

const BoardRules* FindBoard(std::string_view id) {
  const auto it = std::find_if(kBoards.begin(), kBoards.end(), [&](const BoardRules& b) { return b.id == id; });
  return it == kBoards.end() ? nullptr : &*it;
}

bool Plausible(const BoardRules& board, int64_t score, const std::optional<Store::PreviousBest>& previous,
               int64_t nowMicros) {
  if (score < 0 || score > board.maxScore) return false;
  // A first score may come from play before the account existed: only the range bounds it.
  if (board.perSecond <= 0 || !previous || score <= previous->score) return true;
  const double seconds = std::max<double>(0, static_cast<double>(nowMicros - previous->reachedAt) / 1e6);
  // One whole unit more for the cut to whole light-years; one second more for the clocks.
  const double reachable = static_cast<double>(std::max(previous->score, board.reachedAtOnce)) +
                           board.perSecond * (seconds + 1) + 1;
  return static_cast<double>(score) <= reachable;
}

}  // namespace server
