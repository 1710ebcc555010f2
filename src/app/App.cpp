/*
 * Takes a run from its arguments to an exit code: parse, find the data directory, then hand over
 * to one command. The tools for preferences, saves and accounts return from the switch; playing
 * falls out of it and becomes either a replay or a normal session.
 */
#include "app/App.hpp"

#include <iostream>
#include <ostream>

#include "app/AccountTool.hpp"

#include "app/CommandLine.hpp"
#include "app/DataDirectory.hpp"
#include "app/PlaySession.hpp"
#include "app/PrefsTool.hpp"
#include "app/ReplaySession.hpp"
#include "app/SaveTool.hpp"

namespace app {

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParseOutcome parsed = ParseCommandLine(argc, argv, out, err);
  // No options means the run is already over: an error, or help or version text with code 0.
  if (!parsed.options) return parsed.exitCode;
  const Options& options = *parsed.options;
  std::filesystem::path dataDir;
  try {
    dataDir = ResolveDataDirectory(options.dataDir);
  } catch (const std::exception& e) {
    err << "orbalune: " << e.what() << "\n";
    return kExitUsage;
  }
  switch (options.command) {
    case Command::PrefsShow:
      return PrefsShow(dataDir, out, err);
    case Command::PrefsSet:
      return PrefsSet(dataDir, options.prefKey, options.prefType, options.prefValue, err);
    case Command::SaveShow:
    case Command::SaveExport:
    case Command::SaveImport:
      return RunSaveTool(options, out, err, dataDir);
    case Command::Account:
#if defined(__EMSCRIPTEN__)
      return kExitUsage;  // the page signs in itself
#else
      return RunAccountTool(options, dataDir, std::cin, out, err);
#endif
    case Command::Play:
      break;
  }
  // A replay receives the directory option as parsed, while a live session receives the resolved
  // path.
  if (options.play.replay) return Replay(options.play, options.dataDir, out, err);
  return Play(options.play, dataDir, out, err);
}

}  // namespace app
