#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/FrameObserver.hpp"
#include "app/Game.hpp"

namespace app {

// What one check saw.
struct HealthFigures {
  double deviceSeconds = 0;
  double wallSeconds = 0;
  size_t objects = 0;     // every object of the scene, templates and pooled copies included
  int64_t copies = 0;     // objects beyond those the scene had when it was built
  size_t inPlay = 0;      // objects active in play
  double rssMegabytes = 0;
  std::vector<std::string> problems;  // empty: every check held
};

// The checks of a long run (--check-every S), each time S seconds of the device clock have passed:
//  - the objects stay within what the scene was built with (the pools' copies) plus a bound for the
//    objects copied from templates (rock meteors, UFOs, pirates, their bullets, shock waves, explosions);
//  - the resident memory stays flat: no more than kRssGrowthAllowed above the first check's;
//  - money, power stones, rocks, kills and levels stay within their caps;
//  - the preference store read back from disk equals the store in memory, and loading it would give
//    the running state back (money, stones, levels, distance).
// Prints one line per check on `out`.
class HealthCheck final : public FrameObserver {
 public:
  static constexpr int64_t kCopyBound = 200;
  static constexpr double kRssGrowthAllowedMegabytes = 16;
  static constexpr double kRssGrowthAllowedFraction = 0.10;

  HealthCheck(Game& game, std::filesystem::path prefsFile, double everySeconds, std::ostream& out);
  void BeforeFrame(eng::Scene&, const Frame&) override {}
  void AfterFrame(eng::Scene&, const Frame& frame) override { CheckDue(frame.deviceSeconds); }
  // A failed check makes the session's exit code 1.
  int Finish(const RunFacts& facts, std::ostream& out, std::ostream& err) override;
  // Runs the checks that are due by this time of the device clock.
  void CheckDue(double deviceSeconds);
  HealthFigures CheckNow(double deviceSeconds);
  bool Failed() const { return failed_; }
  const std::vector<HealthFigures>& History() const { return history_; }

 private:
  void CheckObjects(HealthFigures& figures) const;
  void CheckMemory(HealthFigures& figures) const;
  void CheckCaps(HealthFigures& figures) const;
  void CheckStore(HealthFigures& figures);
  std::string Line(const HealthFigures& figures) const;

  Game& game_;
  std::filesystem::path prefsFile_;
  double every_;
  double next_;
  std::ostream& out_;
  size_t builtObjects_;
  std::chrono::steady_clock::time_point wallStart_;
  std::vector<HealthFigures> history_;
  bool failed_ = false;
};

// Resident memory of this process in megabytes (0 when the system does not say).
double ResidentMegabytes();

}  // namespace app
