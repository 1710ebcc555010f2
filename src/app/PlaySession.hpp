#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/CommandLine.hpp"

namespace app {

// Plays: checks the scene data and the script (a bad one stops here with exit code 2, before any
// window opens), builds the game in the data directory and runs it headless or in the window. Writes
// the summary when asked. Returns the exit code.
int Play(const PlayOptions& options, const std::filesystem::path& dataDir, std::ostream& out,
         std::ostream& err);

// Writes a whole file; false after a message on `err`.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::ostream& err);

}  // namespace app
