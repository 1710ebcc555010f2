#include "app/SessionSetup.hpp"

namespace app {

namespace {

// How each way of playing credits time away.
struct AwayRow {
  bool bySettings;                      // credited when the settings say so (else only when --away asks)
  bool wallClock;                       // the device's clock is the wall clock
  std::optional<double> defaultBudget;  // wall seconds of exact play at most, unless chosen
  double sliceSeconds;                  // wall time of exact play per frame; 0 plays it all at once
  bool gaps;                            // a gap between two frames is played as time away
};

// The window and the page play time away in slices that leave each frame time to be drawn; headless
// plays it at once and only when asked, so that every test, recording and balance run keeps its meaning.
// The page plays the time a hidden tab misses with its own wakes, so its session skips gaps.
AwayRow RowOf(Player player) {
  switch (player) {
    case Player::Window: return {true, true, 20.0, 0.008, true};
    case Player::Headless: return {false, false, std::nullopt, 0, true};
    case Player::Page: return {true, true, 10.0, 0.05, false};
  }
  return {};
}

}  // namespace

SessionConfig SessionConfigFor(Player player, const SessionChoices& choices) {
  const AwayRow row = RowOf(player);
  SessionConfig config;
  config.dataDir = choices.dataDir;
  config.seed = choices.seed;
  config.servicesMode = choices.servicesMode;
  config.servicesText = choices.servicesText;
  config.sceneFile = choices.sceneFile;
  config.record = choices.record;
  config.summary = choices.summary;
  config.screenshot = choices.screenshot;
  config.language = choices.language;
  // A recording holds the session's input, not a catch-up: a recorded session credits none.
  config.away.enabled =
      !choices.record && (choices.forcedAway.has_value() || (row.bySettings && choices.offlineProgress));
  config.away.forcedSeconds = choices.forcedAway;
  config.away.wallClock = row.wallClock;
  const std::optional<double> budget = choices.catchUpBudget ? choices.catchUpBudget : row.defaultBudget;
  if (budget && *budget > 0) config.away.budgetSeconds = budget;
  config.away.sliceSeconds = row.sliceSeconds;
  config.away.gaps = row.gaps;
  return config;
}

}  // namespace app
