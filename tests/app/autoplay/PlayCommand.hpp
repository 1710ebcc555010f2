#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.hpp"

namespace aptest {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// The command line as a player types it, run in this process.
inline Outcome PlayCommand(std::vector<const char*> args) {
  args.insert(args.begin(), "orbalune");
  std::ostringstream out, err;
  int code = app::Main(static_cast<int>(args.size()), args.data(), out, err);
  return {code, out.str(), err.str()};
}

}  // namespace aptest
