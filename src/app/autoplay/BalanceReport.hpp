#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Scene.hpp"

namespace app {

// The state of a run at one moment, for the balance report.
struct ReportSample {
  double seconds = 0;  // device clock
  double lightYears = 0, bestLightYears = 0, money = 0;
  int64_t powerStones = 0, rocks = 0, kills = 0;
  int32_t basicLevel = 0;
  std::array<int32_t, 16> addonLevels{};
  std::array<int32_t, 5> superLevels{};
  int64_t contacts = 0, starsMet = 0, questsWon = 0, questsLost = 0;
};

// A quest result, when it came.
struct ReportEvent {
  double seconds = 0;
  std::string planet;
  bool won = false;
};

// Watches a run from the outside (it reads the game's state and statistics; it is not a player) and
// writes the balance report: a JSON timeline with one entry per simulated minute, the quest results,
// the times of the milestones (first upgrade, distances, quests won) and the longest stretch without
// progress, and an SVG plot of distance, money and kills over time with the quests marked.
class BalanceReport {
 public:
  explicit BalanceReport(const eng::Scene& scene);

  // Between frames, at `seconds` of the device clock: a sample at every whole minute, milestones and
  // quest results as they happen.
  void Observe(double seconds);
  // At the end of the run: the last minute's sample if it is due, and the final state.
  void Finish(double seconds);

  const std::vector<ReportSample>& Minutes() const { return minutes_; }
  const std::vector<ReportEvent>& Quests() const { return quests_; }
  // Milestone name → device seconds when it was first reached.
  const std::map<std::string, double>& Milestones() const { return milestones_; }
  double LongestStallSeconds() const { return longestStall_; }

  std::string Json() const;
  // timeline.json and timeline.svg in `dir` (created when missing); false after a message on `err`.
  bool Write(const std::filesystem::path& dir, std::ostream& err) const;

 private:
  ReportSample Sample(double seconds) const;
  void Milestone(const std::string& name, double seconds);
  void Progress(double seconds);

  const eng::Scene& scene_;
  std::vector<ReportSample> minutes_;
  std::optional<ReportSample> final_;
  std::vector<ReportEvent> quests_;
  std::map<std::string, double> milestones_;
  int64_t won_ = 0, lost_ = 0;
  bool upgraded_ = false;
  size_t nextDistance_ = 0;
  // Progress: levels bought or a new best distance; the longest stretch without either.
  double nextProgressCheck_ = 0;
  int64_t levelSum_ = -1;
  double best_ = -1;
  double lastProgress_ = 0;
  double longestStall_ = 0;
  double longestStallEnd_ = 0;
};

}  // namespace app
