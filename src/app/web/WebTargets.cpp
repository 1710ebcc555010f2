/*
 * Lists the buttons a tap reaches, and those too small or crowded for a fingertip, as JSON
 * measured in CSS pixels. Both lists start from Reachable, which asks the event router what lies
 * at each button's centre, so the answers follow the router's own choice of target. Hit tests run
 * in canvas pixels; CssMap converts only what goes in or out.
 */
#include "app/web/WebTargets.hpp"

#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app::web {

namespace {

// CSS pixels per canvas pixel, and where the canvas starts in CSS pixels.
struct CssMap {
  float scale, x, y;
  explicit CssMap(const eng::sdl::WindowView& view) {
    // Canvas pixels may be denser than CSS pixels: a window 400 wide with an output 800 wide gives
    // 0.5, so a viewport at x 100 with scale 2 starts at CSS 50 with scale 1. The width's ratio
    // serves both axes, and the output width must not be zero.
    const float points = static_cast<float>(view.windowWidth) / static_cast<float>(view.outputWidth);
    scale = view.viewport.scale * points;
    x = static_cast<float>(view.viewport.x) * points;
    y = static_cast<float>(view.viewport.y) * points;
  }
};

std::vector<eng::UiButton*> Reachable(eng::Scene& scene, const eng::sdl::EventRouter& router) {
  std::vector<eng::UiButton*> found;
  for (eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    auto* button = object->GetComponent<eng::UiButton>();
    if (button == nullptr || !button->interactable) continue;
    const eng::PixelRect r = eng::ComputeRect(*object);
    // Only the centre decides: a button covered there is left out even if its edge is open.
    if (router.TargetAt(scene, {r.x + r.w / 2, r.y + r.h / 2}) == button) found.push_back(button);
  }
  return found;
}

std::string NameOf(const eng::UiButton* button) {
  return button != nullptr ? button->gameObject().name() : "nothing";
}

}  // namespace

eng::PixelRect CssRectOf(const eng::sdl::EventRouter& router, const eng::PixelRect& canvas) {
  const CssMap css(router.view());
  return {css.x + canvas.x * css.scale, css.y + canvas.y * css.scale, canvas.w * css.scale, canvas.h * css.scale};
}

nlohmann::json ReachableButtons(eng::Scene& scene, const eng::sdl::EventRouter& router) {
  nlohmann::json list = nlohmann::json::array();
  for (eng::UiButton* button : Reachable(scene, router)) {
    const eng::PixelRect r = CssRectOf(router, eng::ComputeRect(button->gameObject()));
    list.push_back({{"name", NameOf(button)}, {"action", button->action}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}});
  }
  return list;
}

nlohmann::json SmallTargets(eng::Scene& scene, const eng::sdl::EventRouter& router, float side) {
  constexpr int kSamples = 9;  // per side of the fingertip's square
  const CssMap css(router.view());
  // The fingertip's side goes the other way, from CSS to canvas pixels: 44 at a scale of 0.5
  // becomes 88.
  const float reach = side / css.scale;
  nlohmann::json list = nlohmann::json::array();
  for (eng::UiButton* button : Reachable(scene, router)) {
    const eng::PixelRect r = eng::ComputeRect(button->gameObject());
    const eng::PixelRect square = eng::GrownTo({r.x + r.w / 2, r.y + r.h / 2, 0, 0}, reach);
    const eng::UiButton* other = button;
    // Both loops stop at the first miss, so `other` keeps what was hit there; null becomes
    // "nothing".
    for (int i = 0; i < kSamples && other == button; ++i)
      for (int j = 0; j < kSamples && other == button; ++j) {
        // Samples sit in the middle of their cells: across a square 90 wide they fall at 5, 15, up
        // to 85, never on its edge.
        const float x = square.x + square.w * (0.5f + i) / kSamples, y = square.y + square.h * (0.5f + j) / kSamples;
        other = router.TargetAt(scene, {x, y});
      }
    if (other != button)
      list.push_back({{"name", NameOf(button)}, {"action", button->action}, {"w", r.w * css.scale},
                      {"h", r.h * css.scale}, {"hits", NameOf(other)}});
  }
  return list;
}

}  // namespace app::web
