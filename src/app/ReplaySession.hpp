#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/CommandLine.hpp"

namespace app {

// `--replay FILE`: plays a recording back headless from the state it started in, in a fresh data
// directory (the given one, which must be empty, else a temporary one removed afterwards), and says
// whether it ended in the recorded game state. Exit codes: 0 the same game state, whatever the
// interface (or a recording without an end to compare with, or of the first format with every input
// landing), 1 another game state, a missed input or a file the disk refused, 2 a recording or scene
// data that cannot be used.
int Replay(const PlayOptions& options, const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
           std::ostream& err);

}  // namespace app
