/*
 * Chooses which hint fits the given facts and translates hints to and from the names under which
 * they are remembered. It keeps no state: the caller passes in both the facts and the set of seen
 * names.
 */
#include "guide/Hints.hpp"

#include <array>

namespace guide {

namespace {

// In the order of the Hint enum, since HintName indexes by its value.
constexpr std::array<std::string_view, 5> kNames = {"aim", "upgrade", "move", "rocks", "planet"};
// Up and Stop are explained once the first upgrade is done, or after this long without one.
constexpr double kMoveHintAfter = 60;

}  // namespace

std::string_view HintName(Hint hint) {
  return kNames[static_cast<size_t>(hint)];
}

std::optional<Hint> HintNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Hint>(i);
  return std::nullopt;
}

bool Seen(const HintNames& seen, Hint hint) {
  return seen.find(HintName(hint)) != seen.end();
}

std::optional<Hint> ChooseHint(const HintFacts& f, const HintNames& seen) {
  // The order of the tests below is the priority: during live play an unseen aim hint holds back
  // all others.
  const auto fits = [&](Hint hint, bool when) { return when && !Seen(seen, hint); };
  if (fits(Hint::Aim, f.live)) return Hint::Aim;
  if (fits(Hint::Upgrade, (f.live || f.menu) && f.canBuy)) return Hint::Upgrade;
  if (fits(Hint::Rocks, (f.live || f.menu) && f.rocks > 0)) return Hint::Rocks;
  if (fits(Hint::Move, f.live && (Seen(seen, Hint::Upgrade) || f.playedSeconds >= kMoveHintAfter)))
    return Hint::Move;
  if (fits(Hint::Planet, f.live && f.movingAway && f.planetAhead)) return Hint::Planet;
  return std::nullopt;
}

std::optional<state::Planet> NextPlanet(float lightYear) {
  // The first match is the nearest only because the list runs outward.
  for (const state::Planet& planet : state::QuestPlanetsOutward())
    if (planet.areaTo > lightYear) return planet;
  return std::nullopt;
}

}  // namespace guide
