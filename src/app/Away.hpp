#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Scene;
class PrefStore;
}  // namespace eng

namespace app {

class Game;

// Time away: the wall-clock time up to which the stored game is accounted for is kept in the preference
// store with the carried-over random state and step leftover, so that the next start plays the time
// since then with the game's own loop (CatchUp), exactly as a live idle run of that span would.
inline constexpr std::string_view kAwaySavedAtKey = "AwaySavedAt";    // UTC milliseconds since 1970, text
inline constexpr std::string_view kAwayRandomKey = "AwayRandom";      // four words of the generator, hex
inline constexpr std::string_view kAwayStepLeftKey = "AwayStepLeft";  // seconds, exact text
// While a catch-up runs: the time it plays up to. Left behind by a catch-up cut short, it tells the next
// start that the span from the accounted time to it is still owed (headless runs have no wall clock).
inline constexpr std::string_view kAwayUntilKey = "AwayUntil";
// Keys of this bookkeeping, which the hashes leave out: they say when, not what.
bool IsAwayKey(std::string_view key);

// Nothing beyond a week is credited.
inline constexpr double kAwayCapSeconds = 7 * 24 * 3600.0;
// A player away for less than this sees no welcome-back panel (the time is still played).
inline constexpr double kAwayShownSeconds = 60;
// Before a skip or the budget stops the exact play, at least this much of the span is played, so the
// rates of the rest are measured on something.
inline constexpr double kAwayLeastExactSeconds = 300;
// A gap between two frames longer than this (the machine slept) is played as time away.
inline constexpr int64_t kAwayGapMs = 250;

// "8h", "90m", "1h30m", "45s", "2d", or plain seconds ("3600"). Nothing for anything else.
std::optional<double> ParseDuration(std::string_view text);
// "8시간 5분" style is the panel's; this is the terminal's: "8 h 5 min", "45 s".
std::string DurationText(double seconds);

struct AwayConfig {
  bool enabled = false;                 // offline progress on
  std::optional<double> forcedSeconds;  // --away: as if this long had passed since the last save
  bool wallClock = false;               // the device's clock is the wall clock (not headless's virtual one)
  std::optional<double> budgetSeconds;  // wall-clock time of exact play at most; none: all of it
  // Wall time of exact play per device frame (the window, the browser); 0 plays it all at once.
  double sliceSeconds = 0;
  // Whether a gap between two frames of the session is played (the browser's page plays a hidden tab's
  // time itself).
  bool gaps = true;
};

// What the time away brought.
struct AwayGains {
  double money = 0;
  double earned = 0, lost = 0;  // of the money: what kills paid and what hits took
  int64_t kills = 0;        // meteors destroyed
  int64_t reached = 0;      // meteors that reached the ship
  int64_t stones = 0;       // rocks
  int64_t powerStones = 0;
  int64_t starsMet = 0;
};

struct AwayReport {
  double seconds = 0;           // the span credited (capped)
  double awaySeconds = 0;       // the span as measured, before the cap
  double exactSeconds = 0;      // played by the loop
  double estimatedSeconds = 0;  // credited from the played stretch's rates
  double catchUpWallSeconds = 0;
  bool clockSetBack = false;  // the clock read earlier than the stored time: nothing credited
  bool skipped = false;       // the player stopped the exact play
  bool resumed = false;       // the span began with an earlier catch-up that did not end
  AwayGains gains;            // exact and estimated together
  AwayGains estimatedGains;   // the estimated share
};

// The clock of the stored game: when it was accounted for, in UTC milliseconds.
class AwayClock {
 public:
  static std::optional<int64_t> SavedAt(const eng::PrefStore& prefs);
  // Seconds a catch-up cut short still owes (0 when none).
  static double Owed(const eng::PrefStore& prefs);
  // Writes the time the stored game is accounted for, with the generator and the step leftover.
  static void Write(eng::PrefStore& prefs, const eng::Scene& scene, int64_t accountedUntilMs);
  // Takes up the generator and the step leftover of the stored game, when it has them.
  static void Restore(const eng::PrefStore& prefs, eng::Scene& scene);
  static int64_t Milliseconds(std::chrono::system_clock::time_point when);
};

// Plays a span of time away through the scene's own frames of 1/60 s with no input and nothing drawn:
// the ship holding still where it was left, the run live as it was when left. Progress reaches the disk
// only at checkpoints (the game saved, the accounted time moved on, the store flushed together), so a
// catch-up cut short resumes at the next start with nothing lost and nothing played twice. Past the
// wall-clock budget, or at a skip, the rest is credited from the net rates of the played stretch.
class CatchUp {
 public:
  // `startMs`: the accounted time the span begins at; `nowMs`: where it ends (the accounted time after).
  // `startRun`: the session's start, with the title shown: the stored generator and step leftover are
  // taken up and the run plays as live.
  CatchUp(Game& game, double seconds, int64_t startMs, int64_t nowMs, std::optional<double> budgetSeconds,
          bool startRun);
  ~CatchUp();
  CatchUp(const CatchUp&) = delete;
  CatchUp& operator=(const CatchUp&) = delete;

  // Plays until `until` or the end; true once nothing is left to play.
  bool Run(std::chrono::steady_clock::time_point until);
  // Stops exact play (after the least exact stretch): the rest is estimated.
  void Skip() { skip_ = true; }
  // Ends it: estimates what was not played, credits it, hands the run back, saves. When `estimate` is
  // false (the session is closing mid-way), the rest stays owed for the next start.
  AwayReport End(bool estimate = true);

  double TotalSeconds() const { return seconds_; }
  double PlayedSeconds() const;
  double WallSeconds() const;
  // Simulated seconds per wall second so far.
  double Speed() const;
  // Milliseconds the stored game is accounted for right now.
  int64_t AccountedUntilMs() const;
  AwayReport& report() { return report_; }

 private:
  struct Held;
  void Checkpoint();
  AwayGains Measure() const;

  Game& game_;
  double seconds_;
  uint64_t frames_ = 0, framesPlayed_ = 0;
  int64_t startMs_, nowMs_, accountedMs_ = 0;
  std::optional<double> budget_;
  bool skip_ = false, ended_ = false;
  std::chrono::steady_clock::time_point wallStart_, lastCheckpoint_;
  std::unique_ptr<Held> held_;
  AwayGains before_;
  AwayReport report_;
};

}  // namespace app
