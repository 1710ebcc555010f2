// The warp window's entry as a player types it and as code sets it (see checks/WarpEntryCheck.hpp).
#include "checks/WarpEntryCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckWarpEntry({data, size}));
}
