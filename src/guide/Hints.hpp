#pragma once
#include <cstdint>
#include <initializer_list>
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

// The hints the player has seen, by name as the settings keep them; the game's own hints are asked every
// frame, by a bit each.
class SeenHints {
 public:
  SeenHints() = default;
  SeenHints(std::initializer_list<std::string_view> names) : SeenHints(names.begin(), names.end()) {}
  template <class Names>
  SeenHints(Names first, Names last) {
    for (; first != last; ++first) insert(*first);
  }
  // False when the name was there already.
  bool insert(std::string_view name);
  bool contains(Hint hint) const { return (bits_ >> static_cast<unsigned>(hint) & 1u) != 0; }
  std::set<std::string>::const_iterator begin() const { return names_.begin(); }
  std::set<std::string>::const_iterator end() const { return names_.end(); }

 private:
  std::set<std::string> names_;
  uint32_t bits_ = 0;
};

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
std::optional<Hint> ChooseHint(const HintFacts& facts, const SeenHints& seen);

// The next quest planet on the way out whose quest window does not lie behind `lightYear`.
std::optional<state::Planet> NextPlanet(float lightYear);

}  // namespace guide
