// The preference store's file parser and writer on arbitrary bytes (see checks/PrefStoreCheck.hpp).
#include "checks/PrefStoreCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckPrefStore({data, size}));
}
