#pragma once
#include <functional>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"

namespace eng::sdl {

// The interface in drawing order: every canvas in creation order, each object before its children,
// children in hierarchy order, only objects active in the hierarchy. `visit` returns false to skip an
// object's children.
void WalkInterface(const Scene& scene, const std::function<bool(GameObject& object, const UiCanvas& canvas)>& visit);

// The text field that typing goes to: the first one drawn.
UiTextField* FocusedField(const Scene& scene);

}  // namespace eng::sdl
