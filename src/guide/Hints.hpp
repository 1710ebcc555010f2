#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "state/Planets.hpp"

namespace guide {

// The first minutes' hints, each shown once: its name is what the settings remember.
enum class Hint { Aim, Upgrade, Move, Rocks, Planet };
std::string_view HintName(Hint hint);
std::optional<Hint> HintNamed(std::string_view name);
// Names of hints seen, looked up by a name's view (asked every frame: no string built).
using HintNames = std::set<std::string, std::less<>>;
bool Seen(const HintNames& seen, Hint hint);

// What the hints look at.
struct HintFacts {
  bool live = false;          // the run plays, nothing over it
  bool menu = false;          // the menu is open
  bool canBuy = false;        // a press of some upgrade button would buy now
  bool movingAway = false;    // the ship moves away from Earth
  bool planetAhead = false;   // a planet lies ahead
  int rocks = 0;              // rocks waiting to be broken
  double playedSeconds = 0;   // of this run
};

// The hint that fits these facts, of those not seen yet; none when nothing fits.
std::optional<Hint> ChooseHint(const HintFacts& facts, const HintNames& seen);

// The next quest planet on the way out whose quest window does not lie behind `lightYear`.
std::optional<state::Planet> NextPlanet(float lightYear);

}  // namespace guide
