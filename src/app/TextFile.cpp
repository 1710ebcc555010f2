/*
 * Replaces a file with the given text and reports failure through the result and a message.
 */
#include "app/TextFile.hpp"

#include <fstream>
#include <ostream>

namespace app {

bool WriteTextFile(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a write that fails only then still shows in the check below.
  out.close();
  if (!out) {
    err << "orbalune: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace app
