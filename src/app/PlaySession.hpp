#pragma once
#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.hpp"

namespace app {

// Plays: checks the scene data and the script (a bad one stops here with exit code 2, before any
// window opens), opens the device (headless or the window), builds the session in the data directory
// with the observers the options ask for, runs it to its end and finishes it. Returns the exit code.
int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out,
         std::ostream& err);

}  // namespace app
