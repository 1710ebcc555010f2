/*
 * Watches a long run by testing the game's state at fixed steps of device time. The end of a frame
 * leads through CheckDue to CheckNow, which passes one HealthFigures through the object, memory,
 * caps and store checks. They add their findings to its problems; the result is then kept in
 * history_ and printed. The first entry of history_ is the baseline for memory. One problem sets
 * failed_ for good, and Finish turns that into the exit code. The checks are not passive: the
 * store check makes the game save.
 */
#include "app/HealthCheck.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/GameObject.hpp"
#include "platform/PrefStore.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace app {

namespace {

// The shop's maximum levels of add-ons A … P.
constexpr int32_t kAddonMax[PlayerMove::kAddons] = {5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000,
                                                    5000, 5000, 5000, 5000, 500,  5000, 5000, 50};

std::string Key(const char* base, size_t index) { return base + std::to_string(index); }

template <class T>
void Within(HealthFigures& figures, const char* what, T value, T lo, T hi) {
  // Both bounds are allowed. Written as a test for being inside, it also reports a NaN, which
  // fails both comparisons.
  if (value >= lo && value <= hi) return;
  figures.problems.push_back(std::string(what) + " is " + core::GeneralText(static_cast<double>(value)) +
                             ", outside " + core::GeneralText(static_cast<double>(lo)) + " … " +
                             core::GeneralText(static_cast<double>(hi)));
}

// A value the store on disk holds, against the running state a load would rebuild from it.
template <class T>
void Stored(HealthFigures& figures, const eng::PrefStore& disk, const std::string& key, T running) {
  bool same = false;
  // HasKey comes first because GetInt and GetFloat fall back to 0 here: without it, a missing key
  // would pass whenever the running value is 0. The comparison is exact, with no tolerance for
  // floats.
  if constexpr (std::is_same_v<T, float>) same = disk.HasKey(key) && disk.GetFloat(key, 0) == running;
  else same = disk.HasKey(key) && disk.GetInt(key, 0) == running;
  if (!same)
    figures.problems.push_back("the store on disk has " + key + " = " +
                               (disk.HasKey(key) ? core::GeneralText(static_cast<double>(
                                                       std::is_same_v<T, float> ? disk.GetFloat(key, 0) : disk.GetInt(key, 0)))
                                                 : std::string("nothing")) +
                               ", the game " + core::GeneralText(static_cast<double>(running)));
}

}  // namespace

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The first two fields of statm are the total and the resident size, both in pages: 25600
  // resident pages of 4096 bytes give 100 MB.
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Construct this once the scene is built and before play adds copies, since the object count and
// the wall time are measured from here. The game and the stream are held by reference and must
// outlive the check.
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

// If one call passes several due times, a check runs for each, labelled with its own time but
// looking at the same state. With every_ at 10, a first call at 25 checks for 10 and 20 and leaves
// next_ at 30. every_ must be above 0, or next_ would never pass the clock.
void HealthCheck::CheckDue(double deviceSeconds) {
  // The device clock ticks in sixtieths: a check is due once the clock has reached its time, less
  // rounding.
  while (deviceSeconds + 1e-9 >= next_) {
    CheckNow(next_);
    next_ += every_;
  }
}

// Can also be called directly; that leaves next_ alone, so the scheduled checks still take place.
// The figures join history_ only after CheckMemory has run, which is how that method recognises
// the first check.
HealthFigures HealthCheck::CheckNow(double deviceSeconds) {
  HealthFigures figures;
  figures.deviceSeconds = deviceSeconds;
  figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  CheckObjects(figures);
  CheckMemory(figures);
  CheckCaps(figures);
  CheckStore(figures);
  if (!figures.problems.empty()) failed_ = true;
  history_.push_back(figures);
  out_ << Line(figures) << std::flush;
  return figures;
}

void HealthCheck::CheckObjects(HealthFigures& figures) const {
  const eng::Scene& scene = game_.scene();
  figures.objects = scene.ObjectCount();
  // Subtracted as signed numbers: a scene that has shrunk from 500 objects to 480 gives -20, where
  // size_t would wrap to a huge count and fail the bound.
  figures.copies = static_cast<int64_t>(figures.objects) - static_cast<int64_t>(builtObjects_);
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (!object->isTemplate() && object->activeInHierarchy()) ++figures.inPlay;
  if (figures.copies > kCopyBound)
    figures.problems.push_back(std::to_string(figures.copies) + " objects copied from templates are alive (at most " +
                               std::to_string(kCopyBound) + " expected): copies are not being destroyed");
}

void HealthCheck::CheckMemory(HealthFigures& figures) const {
  figures.rssMegabytes = ResidentMegabytes();
  if (history_.empty()) return;
  const double first = history_.front().rssMegabytes;
  // The larger allowance applies: from 100 MB it is the fixed 16 MB, so 116 MB is the limit; from
  // 300 MB it is the tenth, so 330 MB. The two meet at 160 MB. The baseline stays the first
  // check's, so slow growth adds up over the run instead of being forgiven at each check.
  const double allowed = first + std::max(kRssGrowthAllowedMegabytes, first * kRssGrowthAllowedFraction);
  if (figures.rssMegabytes > allowed) {
    char text[160];
    std::snprintf(text, sizeof text, "resident memory grew from %.1f MB at the first check to %.1f MB (allowed %.1f MB)",
                  first, figures.rssMegabytes, allowed);
    figures.problems.push_back(text);
  }
}

void HealthCheck::CheckCaps(HealthFigures& figures) const {
  const auto& ship = *game_.built().player->GetComponent<PlayerMove>();
  const auto& run = *game_.built().gm->GetComponent<GMMove>();
  Within(figures, "Money", ship.Money, 0.0, core::kMoneyCap);
  Within(figures, "PowerStone", ship.PowerStone, 0, core::kPowerStoneCap);
  Within(figures, "Stone", ship.Stone, 0, core::kStoneCap);
  Within(figures, "KillStones", ship.KillStones, 0, INT32_MAX);
  Within(figures, "BasicLevel", ship.BasicLevel, 0, INT32_MAX);
  // The string made by Key lives until the end of the full statement, so its c_str() stays valid
  // throughout the call to Within.
  for (size_t i = 0; i < ship.AddonLev.size(); ++i)
    Within(figures, Key("AddonLev", i).c_str(), ship.AddonLev[i], 0, kAddonMax[i]);
  for (size_t i = 0; i < ship.SuperLevels.size(); ++i)
    Within(figures, Key("SuperLevels", i).c_str(), ship.SuperLevels[i], 0, INT32_MAX);
  if (!std::isfinite(run.LightYear) || run.LightYear < 0)
    figures.problems.push_back("LightYear is " + core::GeneralText(run.LightYear));
  if (run.BestLightYear < run.LightYear)
    figures.problems.push_back("BestLightYear " + core::GeneralText(run.BestLightYear) + " is below LightYear " +
                               core::GeneralText(run.LightYear));
}

// Saves before reading, as the file would otherwise lag behind the running game. It then compares
// twice: the file with the store in memory, which tests the writing, and the file with the
// components' fields, which tests that the save took in the current state.
void HealthCheck::CheckStore(HealthFigures& figures) {
  game_.SaveAndFlush();
  const eng::PrefStore& running = *game_.scene().services().prefs;
  const eng::PrefStore disk(prefsFile_);
  if (disk.Values() != running.Values())
    figures.problems.push_back("the preference store on disk differs from the one in memory");
  const auto& ship = *game_.built().player->GetComponent<PlayerMove>();
  const auto& run = *game_.built().gm->GetComponent<GMMove>();
  const std::optional<double> money = core::ParseNumber(disk.GetString("SMoney", ""));
  // Money is stored as text and compared as an exact double. An empty optional differs from every
  // number, so text that does not parse is reported too.
  if (money != ship.Money)
    figures.problems.push_back("the store on disk has SMoney = \"" + disk.GetString("SMoney", "") + "\", the game " +
                               core::GeneralText(ship.Money));
  Stored(figures, disk, "PowerStone", ship.PowerStone);
  Stored(figures, disk, "Stone", ship.Stone);
  Stored(figures, disk, "BasicLevel", ship.BasicLevel);
  Stored(figures, disk, "KillStones", ship.KillStones);
  for (size_t i = 0; i < ship.AddonLev.size(); ++i) Stored(figures, disk, Key("AddonLev", i), ship.AddonLev[i]);
  for (size_t i = 0; i < ship.SuperLevels.size(); ++i) Stored(figures, disk, Key("SuperLevels", i), ship.SuperLevels[i]);
  Stored(figures, disk, "LightYear", run.LightYear);
  Stored(figures, disk, "BestLightYear", run.BestLightYear);
}

// The figures come from the check, but distance, money and levels are read from the game at the
// moment of printing. Time is shown in hours: 5400 s prints as 1.50 h.
std::string HealthCheck::Line(const HealthFigures& f) const {
  const auto& ship = *game_.built().player->GetComponent<PlayerMove>();
  const auto& run = *game_.built().gm->GetComponent<GMMove>();
  char text[400];
  std::snprintf(text, sizeof text,
                "check %.2f h: %s: wall %.1f s, objects %zu (%lld copied), in play %zu, RSS %.1f MB, %s ly, "
                "money %s, power stones %d, rocks %d, kills %d, basic level %d",
                f.deviceSeconds / 3600, f.problems.empty() ? "ok" : "FAILED", f.wallSeconds, f.objects,
                static_cast<long long>(f.copies), f.inPlay, f.rssMegabytes, core::FormatPattern(run.LightYear, "0.00").c_str(),
                core::FormatPattern(ship.Money, "#,##0").c_str(), ship.PowerStone, ship.Stone, ship.KillStones,
                ship.BasicLevel);
  std::string line = text;
  line += "\n";
  // Problems are appended outside the fixed buffer, so their length can't cut them short.
  for (const std::string& problem : f.problems) line += "  " + problem + "\n";
  return line;
}

}  // namespace app
