#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "scene/Statistics.hpp"

namespace app {

// The statistics screen's totals in the data directory (statistics.toml), a file of their own: not the
// game's store, not the cloud's record. Losing it costs the statistics only.
std::filesystem::path StatisticsFile(const std::filesystem::path& dataDir);

std::string FormatStatistics(const scene::Statistics& statistics);
// The totals, or why the text holds none (not TOML, a figure that is not a number of its kind or is
// negative). Keys left out count as 0; unknown keys are ignored (files of other versions).
std::variant<scene::Statistics, std::string> ParseStatistics(std::string_view text);

// A missing file starts from zeros; so does a damaged one, kept aside (statistics.toml.damaged-N) with
// one line on `err`.
scene::Statistics LoadStatistics(const std::filesystem::path& file, std::ostream& err);
// Replaces the file whole (a crash leaves the old or the new one). Throws eng::WriteError.
void SaveStatistics(const std::filesystem::path& file, const scene::Statistics& statistics);

}  // namespace app
