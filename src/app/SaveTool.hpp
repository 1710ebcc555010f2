#pragma once
#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.hpp"

namespace app {

// `orbalune save show|export|import`: the saved game that the local game services keep in `dataDir`.
int RunSaveTool(const Options& options, std::ostream& out, std::ostream& err,
                const std::filesystem::path& dataDir);

}  // namespace app
