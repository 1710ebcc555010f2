// The data-file loader on mutations of data/scene.toml (see checks/SceneDataCheck.hpp).
#include "checks/SceneDataCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::AbortOnFinding(fuzz::CheckSceneData({data, size}));
}
