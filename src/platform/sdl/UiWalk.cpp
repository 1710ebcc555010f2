/*
 * Walks the object tree under each outermost active canvas depth first and hands the objects to a
 * callback; the focus lookup is one such walk.
 */
#include "platform/sdl/UiWalk.hpp"

namespace eng::sdl {

namespace {

bool UnderAnotherCanvas(const GameObject& object) {
  for (const GameObject* p = object.parent(); p; p = p->parent())
    if (p->GetComponent<UiCanvas>()) return true;
  return false;
}

void Walk(GameObject& object, const UiCanvas& canvas,
          const std::function<bool(GameObject&, const UiCanvas&)>& visit) {
  // The walk starts from an object active in the hierarchy, so each descendant's own flag is
  // enough.
  if (!object.activeSelf()) return;
  if (!visit(object, canvas)) return;
  for (GameObject* child : object.children()) Walk(*child, canvas, visit);
}

}  // namespace

void WalkInterface(const Scene& scene, const std::function<bool(GameObject&, const UiCanvas&)>& visit) {
  for (GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    const UiCanvas* canvas = object->GetComponent<UiCanvas>();
    // A nested canvas is reached from the outer one, with the outer canvas passed to `visit`;
    // starting here too could visit its objects twice.
    if (!canvas || UnderAnotherCanvas(*object)) continue;
    Walk(*object, *canvas, visit);
  }
}

UiTextField* FocusedField(const Scene& scene) {
  UiTextField* found = nullptr;
  WalkInterface(scene, [&](GameObject& object, const UiCanvas&) {
    if (!found) found = object.GetComponent<UiTextField>();
    // False only skips children; siblings and later canvases still come, so the check above keeps
    // the first hit.
    return !found;
  });
  return found;
}

}  // namespace eng::sdl
