#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

// Writes a whole file (the summary, the balance report); false after a message on `err`.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::ostream& err);

}  // namespace app
