#pragma once
#include <nlohmann/json.hpp>

#include "platform/Scene.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/EventRouter.hpp"

namespace app::web {

// A rectangle of the canvas in the page's CSS pixels, as the canvas is shown now.
eng::PixelRect CssRectOf(const eng::sdl::EventRouter& router, const eng::PixelRect& canvas);

// The buttons a tap can reach now (shown, interactable, not under another surface), each with its
// name, action and drawn rectangle in the page's CSS pixels: [{"name", "action", "x", "y", "w", "h"}].
nlohmann::json ReachableButtons(eng::Scene& scene, const eng::sdl::EventRouter& router);

// Those of them that a fingertip of `side` × `side` CSS pixels about their centre does not always
// reach (a press somewhere in it goes elsewhere or nowhere), with what it hit instead.
nlohmann::json SmallTargets(eng::Scene& scene, const eng::sdl::EventRouter& router, float side);

}  // namespace app::web
