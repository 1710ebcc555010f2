// The saved-game reader on arbitrary bytes (see checks/SaveRecordCheck.hpp).
#include "checks/SaveRecordCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckSaveRecord({data, size}));
}
