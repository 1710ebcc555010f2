/*
 * Passes the seven identifiers by position, so their order here must match the order
 * GameServiceIds takes them in.
 */
#include "scene/ServiceIds.hpp"

namespace scene {

GameServiceIds ServiceIdsOf(const ServiceSettings& s) {
  return {s.leaderboard_best_distance, s.leaderboard_meteors_destroyed, s.achievement_first_basic_upgrade,
          s.achievement_addon_a,       s.achievement_addon_b,           s.achievement_addon_c,
          s.achievement_addon_d};
}

}  // namespace scene
