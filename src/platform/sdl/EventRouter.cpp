/*
 * Handle takes one SDL event at a time and turns positions into canvas pixels through the stored
 * WindowView, so SetView has to follow each change of the window's size. A click spans two events:
 * the press remembers a button's game object, and the release looks the target up again and
 * compares. Keys go through a table of scancodes, with a focused text field or an open overlay
 * taking some of them first. The returned Request leaves quitting and the fullscreen switch to the
 * caller.
 */
#include "platform/sdl/EventRouter.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/GameServices.hpp"
#include "platform/sdl/UiWalk.hpp"

namespace eng::sdl {

namespace {

struct Binding {
  SDL_Scancode scancode;
  eng::Key key;
  bool types;  // the key also types a character
};
// Key stops at the first match, so a scancode belongs here once; several scancodes may share a
// key, as W and the up arrow do.
constexpr Binding kBindings[] = {
    {SDL_SCANCODE_ESCAPE, eng::Key::Back, false},   {SDL_SCANCODE_AC_BACK, eng::Key::Back, false},
    {SDL_SCANCODE_UP, eng::Key::Up, false},         {SDL_SCANCODE_W, eng::Key::Up, true},
    {SDL_SCANCODE_DOWN, eng::Key::Down, false},     {SDL_SCANCODE_S, eng::Key::Down, true},
    {SDL_SCANCODE_SPACE, eng::Key::Stop, true},     {SDL_SCANCODE_1, eng::Key::Skill1, true},
    {SDL_SCANCODE_2, eng::Key::Skill2, true},       {SDL_SCANCODE_KP_1, eng::Key::Skill1, true},
    {SDL_SCANCODE_KP_2, eng::Key::Skill2, true},    {SDL_SCANCODE_TAB, eng::Key::Menu, false},
    {SDL_SCANCODE_F1, eng::Key::Settings, false},   {SDL_SCANCODE_F11, eng::Key::Fullscreen, false},
};

GameServices* ServicesOf(Scene& scene) { return scene.services().gameServices; }
// False without game services, so code behind a true result can use ServicesOf without a null
// check.
bool OverlayShown(Scene& scene) { return ServicesOf(scene) && ServicesOf(scene)->Overlay(); }

}  // namespace

// Sizes are raised to at least 1 because ToCanvas and Reach divide by them.
WindowView MakeWindowView(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
  return {std::max(1, windowWidth), std::max(1, windowHeight), std::max(1, outputWidth), std::max(1, outputHeight),
          FitCanvas(outputWidth, outputHeight)};
}

// Scales points to output pixels first, since the viewport is in pixels: in a 540-point window
// with 1080 output pixels, x = 100 becomes 200 before OutputToCanvas.
core::Vec2 EventRouter::ToCanvas(float windowX, float windowY) const {
  const float px = windowX * static_cast<float>(view_.outputWidth) / static_cast<float>(view_.windowWidth);
  const float py = windowY * static_cast<float>(view_.outputHeight) / static_cast<float>(view_.windowHeight);
  return OutputToCanvas(view_.viewport, px, py);
}

void EventRouter::MovePointer(Scene& scene, core::Vec2 canvas) {
  // Clamped to the canvas: a pointer in a letterbox bar aims at the nearest edge.
  const float x = std::clamp(canvas.x, 0.0f, kCanvasWidth), y = std::clamp(canvas.y, 0.0f, kCanvasHeight);
  const Camera& camera = scene.services().camera;
  scene.services().input.pointerScreen = {x * camera.screenWidth / kCanvasWidth, y * camera.screenHeight / kCanvasHeight};
}

float EventRouter::Reach() const {
  const float pointsPerCanvasPixel = view_.viewport.scale * static_cast<float>(view_.windowWidth) /
                                     static_cast<float>(view_.outputWidth);
  // With a viewport scale of 1 and two output pixels per point, a canvas pixel covers half a point
  // and the reach is 44 / 0.5 = 88. The lower bound keeps a zero scale from dividing by zero.
  return kFingerPoints / std::max(pointsPerCanvasPixel, 1e-3f);
}

UiButton* EventRouter::TargetAt(Scene& scene, core::Vec2 canvas) const {
  // Within half a fingertip of the canvas's edge (in a letterbox bar) still reaches the buttons there.
  const float reach = Reach(), slack = reach / 2;
  if (canvas.x < -slack || canvas.y < -slack || canvas.x >= kCanvasWidth + slack || canvas.y >= kCanvasHeight + slack)
    return nullptr;
  // With a reach of 44 the slack is 22: x = -10 is pulled to 0 here, while x = -30 was rejected
  // above. The upper bound stays strictly inside the canvas.
  const float x = std::clamp(canvas.x, 0.0f, kCanvasWidth - 0.5f), y = std::clamp(canvas.y, 0.0f, kCanvasHeight - 0.5f);
  return ButtonAt(scene, x, y, reach);
}

void EventRouter::Press(Scene& scene, core::Vec2 canvas) {
  // Cleared before the overlay check, so the release that follows a closing press finds no button
  // to click.
  pressedButton_.Reset();
  if (OverlayShown(scene)) {
    ServicesOf(scene)->CloseOverlay();
    return;
  }
  MovePointer(scene, canvas);
  if (UiButton* button = TargetAt(scene, canvas)) pressedButton_ = &button->gameObject();
}

void EventRouter::Release(Scene& scene, core::Vec2 canvas) {
  GameObject* pressed = pressedButton_.Get();
  // Cleared before the later checks and the click, so one press gives at most one click.
  pressedButton_.Reset();
  if (!pressed) return;
  UiButton* button = TargetAt(scene, canvas);
  if (button && &button->gameObject() == pressed) button->Click();
}

EventRouter::Request EventRouter::Key(const SDL_KeyboardEvent& key, Scene& scene) {
  UiTextField* field = FocusedField(scene);
  // Handled before the repeat check, so holding Backspace goes on deleting.
  if (key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
    if (field) field->Backspace();
    return Request::None;
  }
  if (key.repeat) return Request::None;
  for (const Binding& b : kBindings) {
    if (b.scancode != key.keysym.scancode) continue;
    // The character itself arrives as a separate SDL_TEXTINPUT event. Arrows, Tab and Escape still
    // act while a field has the focus.
    if (b.types && field) return Request::None;
    // The overlay uses up this press; the scene's input never sees it.
    if (b.key == eng::Key::Back && OverlayShown(scene)) {
      ServicesOf(scene)->CloseOverlay();
      return Request::None;
    }
    scene.services().input.Press(b.key);
    return b.key == eng::Key::Fullscreen ? Request::ToggleFullscreen : Request::None;
  }
  return Request::None;
}

EventRouter::Request EventRouter::Handle(const SDL_Event& event, Scene& scene) {
  switch (event.type) {
    case SDL_QUIT:
      return Request::Quit;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Request::Quit;
      return Request::None;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        MovePointer(scene, ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return Request::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return Request::None;
      const core::Vec2 at = ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) Press(scene, at);
      else Release(scene, at);
      return Request::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are 0..1 of the window.
      const core::Vec2 at = ToCanvas(event.tfinger.x * static_cast<float>(view_.windowWidth),
                                     event.tfinger.y * static_cast<float>(view_.windowHeight));
      if (event.type == SDL_FINGERDOWN) {
        if (fingerDown_) return Request::None;  // a second finger does not steal the pointer
        fingerDown_ = true;
        finger_ = event.tfinger.fingerId;
        // Only the finger recorded here can move or release the pointer until it lifts.
        Press(scene, at);
      } else if (fingerDown_ && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERMOTION) MovePointer(scene, at);
        else {
          fingerDown_ = false;
          Release(scene, at);
        }
      }
      return Request::None;
    }
    case SDL_KEYDOWN:
      return Key(event.key, scene);
    case SDL_TEXTINPUT:
      // Appended even when no field has the focus, and several events add up.
      scene.services().input.typed += event.text.text;
      if (UiTextField* field = FocusedField(scene)) field->Type(event.text.text);
      return Request::None;
    default:
      return Request::None;
  }
}

}  // namespace eng::sdl
