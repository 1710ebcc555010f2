/*
 * Fills a pool's slots at start-up, so that later requests reuse inactive copies instead of
 * creating objects.
 */
#include "meteors/PoolSlots.hpp"

#include <stdexcept>
#include <string>

#include "platform/Scene.hpp"

namespace meteors {

void FillSlots(eng::GameObject& poolObject, const eng::Ref<eng::GameObject>& original,
               const eng::Ref<eng::GameObject>& parent, Slots& slots, std::string_view poolName) {
  // A pool with no slots needs no template, so this test comes before the template check.
  if (slots.empty()) return;
  const eng::GameObject* source = original.Get();
  if (source == nullptr) {
    throw std::logic_error(std::string(poolName) + " on \"" + poolObject.name() + "\" has " +
                           std::to_string(slots.size()) +
                           " copies to make but no template; set the pool's template in the scene");
  }
  eng::Scene& scene = poolObject.scene();
  const core::Vec3 at = poolObject.transform().Position();
  for (auto& slot : slots) {
    eng::GameObject& copy = scene.Instantiate(*source, at, 0, parent.Get());
    // Deactivated only after Instantiate, because a copy made inactive would put off its OnCreate
    // until its first activation.
    copy.SetActive(false);
    slot = &copy;
  }
}

}  // namespace meteors
