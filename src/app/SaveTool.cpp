/*
 * Turns a save command into the word list that RunSaveCommand takes, the verb first and the file
 * after it if one was given, and passes its exit code on; other commands return kExitUsage.
 */
#include "app/SaveTool.hpp"

#include <string>
#include <vector>

#include "services/SaveTools.hpp"

namespace app {

int RunSaveTool(const Options& options, std::ostream& out, std::ostream& err,
                const std::filesystem::path& dataDir) {
  std::vector<std::string> args;
  switch (options.command) {
    case Command::SaveShow:
      args.push_back("show");
      break;
    case Command::SaveExport:
      args.push_back("export");
      break;
    case Command::SaveImport:
      args.push_back("import");
      break;
    default:
      return kExitUsage;
  }
  if (options.saveFile) args.push_back(options.saveFile->string());
  return RunSaveCommand(args, dataDir, out, err);
}

}  // namespace app
