#pragma once
#include <cstdint>
#include <vector>

namespace eng {

struct ObjectSlots;

// Engine-internal. While a CloneRemapScope lives (Scene::Instantiate copying components), copying an
// ObjectHandle that points at an object of the original hierarchy yields a handle to its copy.
struct CloneMapping {
  uint32_t fromSlot, fromGeneration;
  uint32_t toSlot, toGeneration;
};

class CloneRemapScope {
 public:
  // `mappings` must stay alive and unchanged for the scope's life; they are sorted here.
  CloneRemapScope(const ObjectSlots& slots, std::vector<CloneMapping>& mappings);
  ~CloneRemapScope();
  CloneRemapScope(const CloneRemapScope&) = delete;
  CloneRemapScope& operator=(const CloneRemapScope&) = delete;

  const CloneMapping* Find(const ObjectSlots* slots, uint32_t slot, uint32_t generation) const;

 private:
  const ObjectSlots* slots_;  // the scene's
  const std::vector<CloneMapping>& mappings_;
  const CloneRemapScope* previous_;
};

}  // namespace eng
