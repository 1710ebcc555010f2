#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {
struct Services;
}

namespace scene {

// What the player has done over every session with this data directory, for the statistics screen.
// Kept in a file of its own, apart from the game's state: the rules never read it, no hash covers it.
struct Statistics {
  double playedSeconds = 0;  // live play past the title (a time away's catch-up is not counted)
  float bestLightYear = 0;
  std::map<std::string, int64_t, std::less<>> kills;  // meteors destroyed by weapon group ("basic", "A" … "P", …)
  double earned = 0;      // what kills and stars paid
  double lost = 0;        // what hits took
  double rockMoney = 0;   // what broken rocks paid
  int64_t rocksBroken = 0;
  int64_t questsWon = 0;
  bool operator==(const Statistics&) const = default;
};

// The services' counter of a weapon group's kills ("kills.basic"), and back.
inline constexpr std::string_view kKillsPrefix = "kills.";

// `kept` with what this session's counters added (the services' kills, money and feats), the session's
// played time and the run's best distance.
Statistics WithSession(Statistics kept, const eng::Services& services, double playedSeconds, float bestLightYear);

}  // namespace scene
