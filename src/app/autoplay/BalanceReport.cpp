/*
 * Turns repeated looks at the shared game state and the statistics counters into a timeline.
 * Observe holds the polling logic: it compares the current values with those kept from the call
 * before, so it needs calls in rising time order, and it hands the stall tracking to Progress.
 * Sample is the one place that copies game state into a record. Finish closes the run, after which
 * Json holds the final state and Write stores it together with the plot.
 */
#include "app/autoplay/BalanceReport.hpp"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <system_error>

#include "app/Json.hpp"
#include "app/TextFile.hpp"
#include "app/autoplay/SvgPlot.hpp"
#include "state/GameState.hpp"
#include "state/Planets.hpp"

namespace app {

namespace {

constexpr double kMinute = 60;
constexpr double kSlack = 1e-9;  // device seconds are whole frames of 1/60 s
// Distances whose first arrival is a milestone: the quest planets and the first star showers.
constexpr auto kMilestoneDistances = state::Landmarks();

int64_t Stat(const eng::Scene& scene, std::string_view name) {
  const auto& stats = scene.services().stats;
  auto it = stats.find(name);
  return it == stats.end() ? 0 : it->second;
}

// The int64_t start values make both sums run in 64 bits. Progress compares only this total, so it
// notices that some level changed but not which one.
int64_t LevelSum(const ReportSample& s) {
  return s.basicLevel + std::accumulate(s.addonLevels.begin(), s.addonLevels.end(), int64_t{0}) +
         std::accumulate(s.superLevels.begin(), s.superLevels.end(), int64_t{0});
}

template <size_t N>
void Levels(JsonWriter& json, std::string_view key, const std::array<int32_t, N>& levels) {
  json.Key(key).BeginArray();
  for (int32_t level : levels) json.Value(level);
  json.EndArray();
}

void WriteSample(JsonWriter& json, const ReportSample& s) {
  json.BeginObject();
  json.Key("seconds").Value(s.seconds);
  json.Key("lightYears").Value(s.lightYears);
  json.Key("bestLightYears").Value(s.bestLightYears);
  json.Key("money").Value(s.money);
  json.Key("powerStones").Value(s.powerStones);
  json.Key("rocks").Value(s.rocks);
  json.Key("kills").Value(s.kills);
  json.Key("basicLevel").Value(s.basicLevel);
  Levels(json, "addonLevels", s.addonLevels);
  Levels(json, "superLevels", s.superLevels);
  json.Key("contacts").Value(s.contacts);
  json.Key("starsMet").Value(s.starsMet);
  json.Key("questsWon").Value(s.questsWon);
  json.Key("questsLost").Value(s.questsLost);
  json.EndObject();
}

}  // namespace

BalanceReport::BalanceReport(const eng::Scene& scene) : scene_(scene) {}

ReportSample BalanceReport::Sample(double seconds) const {
  const state::GameState& game = scene_.Shared<state::GameState>();
  const std::vector<int32_t>& addons = game.levels.AddonLev;
  const std::vector<int32_t>& supers = game.levels.SuperLevels;
  ReportSample s;
  s.seconds = seconds;
  s.lightYears = game.run.LightYear;
  s.bestLightYears = game.run.BestLightYear;
  s.money = game.wallet.Money;
  s.powerStones = game.wallet.PowerStone;
  s.rocks = game.wallet.Stone;
  s.kills = game.wallet.KillStones;
  s.basicLevel = game.levels.BasicLevel;
  // The vectors may be shorter or longer than the fixed arrays: missing levels stay 0 and surplus
  // ones are left out.
  std::copy_n(addons.begin(), std::min(addons.size(), s.addonLevels.size()), s.addonLevels.begin());
  std::copy_n(supers.begin(), std::min(supers.size(), s.superLevels.size()), s.superLevels.begin());
  s.contacts = Stat(scene_, "contacts");
  s.starsMet = Stat(scene_, "stars.met");
  s.questsWon = Stat(scene_, "quests.won");
  s.questsLost = Stat(scene_, "quests.lost");
  return s;
}

void BalanceReport::Milestone(const std::string& name, double seconds) {
  // emplace leaves an existing entry alone, so a second win on a planet keeps the time of the
  // first.
  milestones_.emplace(name, seconds);
}

void BalanceReport::Observe(double seconds) {
  const state::GameState& game = scene_.Shared<state::GameState>();
  if (!upgraded_ && game.levels.BasicLevel >= 1) {
    upgraded_ = true;
    Milestone("firstBasicUpgrade", seconds);
  }
  // A loop rather than an if, because the best distance can pass several landmarks between two
  // calls. It stops at the first one not reached, which relies on the landmarks being in ascending
  // order. The index advances inside the name expression, so each landmark is handled once.
  while (nextDistance_ < kMilestoneDistances.size() &&
         game.run.BestLightYear >= kMilestoneDistances[nextDistance_].lightYears)
    Milestone(
        "reached" + std::to_string(static_cast<int>(kMilestoneDistances[nextDistance_++].lightYears)) + "ly",
        seconds);

  const int64_t won = Stat(scene_, "quests.won"), lost = Stat(scene_, "quests.lost");
  // One event is recorded per call in which either counter moved, and it counts as won when the
  // win counter rose.
  if (won != won_ || lost != lost_) {
    const int area = game.run.QuestArea;
    // The area is checked before it indexes the planet table; a value outside 1 to kQuestAreas
    // gives the name "unknown".
    const std::string planet(area >= 1 && area <= state::kQuestAreas ? state::kPlanets[static_cast<size_t>(area)].name : "unknown");
    quests_.push_back({seconds, planet, won > won_});
    if (won > won_) Milestone("questWon." + planet, seconds);
    won_ = won;
    lost_ = lost;
  }
  // Progress takes a full sample, so it runs about once per device second instead of at every
  // call. Stall times are therefore exact to about a second.
  if (seconds + kSlack >= nextProgressCheck_) {
    nextProgressCheck_ = seconds + 1;
    Progress(seconds);
  }
  // The number of stored samples tells which minute is due: with none stored the limit is 60 s,
  // with two it is 180 s. At most one sample is added per call.
  if (seconds + kSlack >= kMinute * static_cast<double>(minutes_.size() + 1))
    minutes_.push_back(Sample(seconds));
}

void BalanceReport::Progress(double seconds) {
  const ReportSample s = Sample(seconds);
  const int64_t levels = LevelSum(s);
  // levelSum_ and best_ start at -1, so the first check counts as progress and starts the clock.
  if (levels != levelSum_ || s.bestLightYears > best_) {
    levelSum_ = levels;
    best_ = s.bestLightYears;
    lastProgress_ = seconds;
  }
  // The record grows while a stall is still going on, so one that lasts to the end of the run
  // counts too. With the last progress at 100 s and none seen by 400 s, it holds 300 s ending at
  // 400.
  if (seconds - lastProgress_ > longestStall_) {
    longestStall_ = seconds - lastProgress_;
    longestStallEnd_ = seconds;
  }
}

void BalanceReport::Finish(double seconds) {
  Observe(seconds);
  // Observe may have skipped its check within the current second; this call brings the stall up to
  // the very end. Running it twice for the same moment changes nothing.
  Progress(seconds);
  final_ = Sample(seconds);
}

std::string BalanceReport::Json() const {
  JsonWriter json;
  json.BeginObject();
  json.Key("minutes").BeginArray();
  for (const ReportSample& s : minutes_) WriteSample(json, s);
  json.EndArray();
  // The key is written in either case, with null until Finish has run.
  json.Key("end");
  if (final_)
    WriteSample(json, *final_);
  else
    json.Null();
  json.Key("quests").BeginArray();
  for (const ReportEvent& e : quests_) {
    json.BeginObject();
    json.Key("seconds").Value(e.seconds);
    json.Key("planet").Value(e.planet);
    json.Key("won").Value(e.won);
    json.EndObject();
  }
  json.EndArray();
  json.Key("milestones").BeginObject();
  // The map is sorted by name, so the milestones do not come out in order of time.
  for (const auto& [name, at] : milestones_) json.Key(name).Value(at);
  json.EndObject();
  json.Key("longestStall").BeginObject();
  json.Key("seconds").Value(longestStall_);
  json.Key("endsAt").Value(longestStallEnd_);
  json.EndObject();
  json.EndObject();
  return json.Text();
}

bool BalanceReport::Write(const std::filesystem::path& dir, std::ostream& err) const {
  std::error_code ec;
  // With the error_code overload a failure is reported on err instead of thrown, and a directory
  // that already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err << "orbalune: cannot create the report directory " << dir.string() << ": " << ec.message() << "\n";
    return false;
  }
  // The plot is not attempted when the JSON file fails.
  return WriteTextFile(dir / "timeline.json", Json(), err) &&
         WriteTextFile(dir / "timeline.svg", PlotTimeline(*this), err);
}

}  // namespace app
