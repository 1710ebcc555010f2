#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/Store.hpp"

namespace server {

// The game's leaderboards (data/scene.toml names them) and what the game can reach on each.
struct BoardRules {
  std::string_view id;
  int64_t maxScore;
  // How much the score can grow per second of play after the best so far; 0: no bound but maxScore.
  double perSecond;
  // What can be reached at once without playing (the warp puts the ship this far); with perSecond.
  int64_t reachedAtOnce;
};

// None for a board the game does not have.
const BoardRules* FindBoard(std::string_view id);

// Whether the game can have reached `score` after the account's best so far (none: its first score),
// reached at `previous->reachedAt`, by `nowMicros`.
bool Plausible(const BoardRules& board, int64_t score, const std::optional<Store::PreviousBest>& previous,
               int64_t nowMicros);

}  // namespace server
