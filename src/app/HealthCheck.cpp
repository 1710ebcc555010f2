/*
 * Watches a long run for slow damage: at fixed intervals of the device clock it looks at object
 * counts, memory, the state's numbers and the store on disk. CheckDue decides when a check is due,
 * and CheckNow passes one HealthFigures through the four checks, which add a text for what they
 * find wrong. One problem in one check marks the whole run as failed, and Finish turns that into
 * the exit code. The first check's figures stay in the history as the baseline for memory.
 */
#include "app/HealthCheck.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "app/AppMessages.hpp"
#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/GameObject.hpp"
#include "platform/PrefStore.hpp"
#include "state/SavedState.hpp"

namespace app {

namespace {

// Both bounds are allowed values. NaN and the infinities are reported whatever the rule says, even
// under an infinite cap.
void Within(HealthFigures& figures, const std::string& what, double value, const core::ValueRule& rule) {
  if (std::isfinite(value) && value >= rule.floor && value <= rule.cap) return;
  figures.problems.push_back(what + " is " + core::GeneralText(value) + ", outside " +
                             core::GeneralText(rule.floor) + " … " + core::GeneralText(rule.cap));
}

// A number the store on disk holds, against the running state a load would rebuild from it.
template <class T>
void Stored(HealthFigures& figures, const eng::PrefStore& disk, const std::string& key, T running) {
  // Stays empty when the store has no such number; an empty optional equals no number, so a
  // missing key is reported as "nothing" or, for a double, as the text read.
  std::optional<double> stored;
  if constexpr (std::is_same_v<T, float>) {
    if (disk.HasKey(key)) stored = disk.GetFloat(key, 0);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    if (disk.HasKey(key)) stored = disk.GetInt(key, 0);
  } else {
    // Doubles are kept as text, so they are read back by parsing.
    stored = core::ParseNumber(disk.GetString(key, ""));
  }
  if (stored == static_cast<double>(running)) return;
  std::string held = stored ? core::GeneralText(*stored) : std::string("nothing");
  // Shows the raw text of a double, so that one that does not parse can still be seen in the
  // message.
  if constexpr (std::is_same_v<T, double>) held = "\"" + disk.GetString(key, "") + "\"";
  figures.problems.push_back("the store on disk has " + key + " = " + held + ", the game " +
                             core::GeneralText(static_cast<double>(running)));
}

}  // namespace

// The first two fields of statm are the total and the resident size in pages: 25600 resident pages
// of 4096 bytes give 100 MB. The result is 0 where the file cannot be read.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The object count taken here is the baseline for copies, so the scene must already be built. The
// first check is due after one full interval, not at time 0.
HealthCheck::HealthCheck(Game& game, std::filesystem::path prefsFile, double everySeconds, std::ostream& out)
    : game_(game),
      prefsFile_(std::move(prefsFile)),
      every_(everySeconds),
      next_(everySeconds),
      out_(out),
      builtObjects_(game.scene().ObjectCount()),
      wallStart_(std::chrono::steady_clock::now()) {}

int HealthCheck::Finish(const RunFacts&, std::ostream&, std::ostream& err) {
  if (!failed_) return 0;
  err << "orbalune: a long-run check failed (see the lines above)\n";
  return 1;
}

// Catches up when the clock jumps: with an interval of 60 and the clock at 180, a first call
// checks for 60, 120 and 180 and leaves 240 as the next time. The interval must be above zero, or
// the loop would not end.
void HealthCheck::CheckDue(double deviceSeconds) {
  // The device clock ticks in sixtieths: a check is due once the clock has reached its time, less
  // rounding.
  while (deviceSeconds + 1e-9 >= next_) {
    // Labelled with the time the check was due, which may lie before the clock's present time.
    CheckNow(next_);
    next_ += every_;
  }
}

HealthFigures HealthCheck::CheckNow(double deviceSeconds) {
  HealthFigures figures;
  figures.deviceSeconds = deviceSeconds;
  figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  CheckObjects(figures);
  CheckMemory(figures);
  CheckCaps(figures);
  CheckStore(figures);
  if (!figures.problems.empty()) failed_ = true;
  // Added only after the checks, so that CheckMemory finds the history empty the first time and
  // has nothing to compare with.
  history_.push_back(figures);
  // Flushed at once, so that a long run shows each result as it comes.
  out_ << Line(figures) << std::flush;
  return figures;
}

void HealthCheck::CheckObjects(HealthFigures& figures) const {
  const eng::Scene& scene = game_.scene();
  figures.objects = scene.ObjectCount();
  // Signed, because objects built with the scene may be gone by now: 500 built and 480 left give
  // -20.
  figures.copies = static_cast<int64_t>(figures.objects) - static_cast<int64_t>(builtObjects_);
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (!object->isTemplate() && object->activeInHierarchy()) ++figures.inPlay;
  if (figures.copies > kCopyBound)
    figures.problems.push_back(std::to_string(figures.copies) + " objects copied from templates are alive (at most " +
                               std::to_string(kCopyBound) + " expected): copies are not being destroyed");
}

// Compares with the first check rather than the previous one, so that slow growth adds up until it
// shows. The allowance is the larger of a fixed amount and a share of the first reading.
void HealthCheck::CheckMemory(HealthFigures& figures) const {
  figures.rssMegabytes = ResidentMegabytes();
  if (history_.empty()) return;
  const double first = history_.front().rssMegabytes;
  const double allowed = first + std::max(kRssGrowthAllowedMegabytes, first * kRssGrowthAllowedFraction);
  if (figures.rssMegabytes > allowed) {
    char text[160];
    std::snprintf(text, sizeof text, "resident memory grew from %.1f MB at the first check to %.1f MB (allowed %.1f MB)",
                  first, figures.rssMegabytes, allowed);
    figures.problems.push_back(text);
  }
}

// Holds each number of the state against its own rule, then checks a rule between two of them: the
// best distance may equal the present one but not fall below it.
void HealthCheck::CheckCaps(HealthFigures& figures) const {
  const state::GameState& game = game_.state();
  state::ForEachNumber(game, [&](const state::SavedValue& value, std::optional<size_t> index, auto number) {
    Within(figures, state::EntryName(value.name, index), static_cast<double>(number),
           state::RuleOf(value, index));
  });
  if (game.run.BestLightYear < game.run.LightYear)
    figures.problems.push_back("the best distance " + core::GeneralText(game.run.BestLightYear) +
                               " is below the distance " + core::GeneralText(game.run.LightYear));
}

// Saves first, since the state may have moved on after the last save and would differ from the
// disk for that reason alone. The file is then opened as a second store, so the comparison uses
// what was really written.
void HealthCheck::CheckStore(HealthFigures& figures) {
  game_.SaveAndFlush();
  const eng::PrefStore& running = *game_.scene().services().prefs;
  const eng::PrefStore disk(prefsFile_, eng::PrefStore::Options{}, AppMessages());
  if (disk.Values() != running.Values())
    figures.problems.push_back("the preference store on disk differs from the one in memory");
  // Comparing the two stores cannot show a number that was saved wrongly into both, so each one is
  // also compared with the state itself. Values without a store key are passed over.
  state::ForEachNumber(game_.state(),
                       [&](const state::SavedValue& value, std::optional<size_t> index, auto number) {
                         if (!value.storeKey.empty())
                           Stored(figures, disk, state::EntryName(value.storeKey, index), number);
                       });
}

// Gives the device time in hours, so 5400 seconds read as 1.50 h. The problems are appended
// outside the fixed buffer, one to an indented line, so their length is not limited by it.
std::string HealthCheck::Line(const HealthFigures& f) const {
  const state::GameState& game = game_.state();
  char text[400];
  std::snprintf(text, sizeof text,
                "check %.2f h: %s: wall %.1f s, objects %zu (%lld copied), in play %zu, RSS %.1f MB, %s ly, "
                "money %s, power stones %d, rocks %d, kills %d, basic level %d",
                f.deviceSeconds / 3600, f.problems.empty() ? "ok" : "FAILED", f.wallSeconds, f.objects,
                static_cast<long long>(f.copies), f.inPlay, f.rssMegabytes,
                core::FormatPattern(game.run.LightYear, "0.00").c_str(),
                core::FormatPattern(game.wallet.Money, "#,##0").c_str(), game.wallet.PowerStone,
                game.wallet.Stone, game.wallet.KillStones, game.levels.BasicLevel);
  std::string line = text;
  line += "\n";
  for (const std::string& problem : f.problems) line += "  " + problem + "\n";
  return line;
}

}  // namespace app
