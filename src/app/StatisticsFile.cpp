/*
 * Turns the statistics totals into TOML text and back, and keeps that text in a file. Reading runs
 * from LoadStatistics through ParseStatistics to Figure, which judges one number at a time; the
 * first thing wrong rejects the whole text, so the caller gets complete totals or a reason, not
 * half of each. Writing goes through FormatStatistics. The keys are spelled out separately in the
 * writer and the reader and must match: a key the reader does not find counts as 0 without
 * complaint.
 */
#include "app/StatisticsFile.hpp"

#include <toml++/toml.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/DurableFile.hpp"

namespace app {

namespace {

constexpr size_t kMaxStatisticsBytes = 64 * 1024;  // a few dozen short lines

// A figure: absent is 0; anything but a finite number at or above 0 is refused (named in `problem`).
template <class T>
std::optional<T> Figure(const toml::table& table, std::string_view key, std::string& problem) {
  const toml::node* node = table.get(key);
  if (node == nullptr) return T{};
  std::optional<double> value;
  if (const auto* whole = node->as_integer()) value = static_cast<double>(whole->get());
  else if (const auto* real = node->as_floating_point(); real && std::is_floating_point_v<T>) value = real->get();
  // TOML can spell inf and nan, hence the finiteness test. A fraction where T is a whole-number
  // type, such as 2.5, left `value` empty above and is refused here as well.
  if (!value || !std::isfinite(*value) || *value < 0) {
    problem = "line " + std::to_string(node->source().begin.line) + ": " + std::string(key) + ": expected " +
              (std::is_floating_point_v<T> ? "a number" : "a whole number") + " of 0 or more";
    return std::nullopt;
  }
  // The double served the checks only. A whole figure is read from the node again, because a
  // double cannot hold every int64 beyond 2^53 exactly. The node must be an integer in that
  // branch: nothing else fills `value` for such a T.
  if constexpr (std::is_floating_point_v<T>) return static_cast<T>(*value);
  else return node->as_integer()->get();
}

}  // namespace

std::filesystem::path StatisticsFile(const std::filesystem::path& dataDir) {
  return dataDir / "statistics.toml";
}

std::string FormatStatistics(const scene::Statistics& s) {
  toml::table kills;
  for (const auto& [group, count] : s.kills) kills.insert(group, count);
  toml::table table{{"played_seconds", s.playedSeconds},
                    {"best_light_year", static_cast<double>(s.bestLightYear)},
                    {"quests_won", s.questsWon},
                    {"rocks_broken", s.rocksBroken},
                    {"earned", s.earned},
                    {"lost", s.lost},
                    {"rock_money", s.rockMoney},
                    {"kills", std::move(kills)}};
  std::ostringstream out;
  out << "# Orbalune's statistics screen: totals over every session with this data directory.\n"
      << toml::toml_formatter(table) << "\n";
  return out.str();
}

std::variant<scene::Statistics, std::string> ParseStatistics(std::string_view text) {
  toml::table table;
  try {
    table = toml::parse(text);
  } catch (const toml::parse_error& e) {
    return "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
  }
  scene::Statistics s;
  std::string problem;
  // Once `problem` is set the later calls do nothing, so the message names the first bad key in
  // the order below.
  const auto take = [&](auto& out, std::string_view key) {
    if (!problem.empty()) return;
    if (auto value = Figure<std::decay_t<decltype(out)>>(table, key, problem)) out = *value;
  };
  take(s.playedSeconds, "played_seconds");
  take(s.bestLightYear, "best_light_year");
  take(s.questsWon, "quests_won");
  take(s.rocksBroken, "rocks_broken");
  take(s.earned, "earned");
  take(s.lost, "lost");
  take(s.rockMoney, "rock_money");
  if (const toml::node* kills = table.get("kills"); kills && problem.empty()) {
    if (!kills->is_table()) return "line " + std::to_string(kills->source().begin.line) + ": kills: expected a table";
    for (const auto& [group, count] : *kills->as_table()) {
      // A bad count ends the loop with `problem` set, and the check after it then discards the
      // counts already gathered.
      if (auto value = Figure<int64_t>(*kills->as_table(), group.str(), problem)) s.kills[std::string(group.str())] = *value;
      else break;
    }
  }
  if (!problem.empty()) return problem;
  return s;
}

scene::Statistics LoadStatistics(const std::filesystem::path& file, std::ostream& err) {
  auto loaded = eng::LoadParsedFile<scene::Statistics>(file, ParseStatistics, false, kMaxStatisticsBytes);
  if (!loaded.problem.empty()) err << "orbalune: " << loaded.problem << "; the statistics start again from zero\n";
  return loaded.value.value_or(scene::Statistics{});
}

void SaveStatistics(const std::filesystem::path& file, const scene::Statistics& statistics) {
  eng::ReplaceFileDurably(file, FormatStatistics(statistics), {});
}

}  // namespace app
