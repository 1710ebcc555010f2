#pragma once
#include <SDL_events.h>

#include "platform/Scene.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/Letterbox.hpp"

namespace eng::sdl {

// Where window coordinates land: the window's size in points, its drawable size in pixels (they differ
// on high-DPI screens) and the letterboxed canvas inside the drawable.
struct WindowView {
  int windowWidth = 540, windowHeight = 960;   // points (mouse coordinates)
  int outputWidth = 540, outputHeight = 960;   // pixels
  Viewport viewport;
};
WindowView MakeWindowView(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

// Turns SDL events into the scene's input:
//  - mouse and touch move the pointer (Input.pointerScreen, in the camera's screen pixels); SDL's
//    mouse events made up from touches are ignored, so a tap counts once;
//  - a press and release on the same interactable button clicks it (eng::ButtonAt, with a fingertip's
//    reach of kFingerPoints window points around small buttons); while the game
//    services show their screen, a press closes it instead, and so does the back key;
//  - keys by scancode, whatever the keyboard layout: Escape and the phone's back key → Back, arrows
//    and W/S → Up/Down, Space → Stop, 1/2 → Skill1/Skill2, Tab → Menu, F1 → Settings,
//    F11 → Fullscreen (and the window toggles it); while a text field has the focus, the keys that
//    type (letters, digits, space) type instead of acting;
//  - typed text goes to Input.typed and to the focused text field, Backspace deletes in it.
class EventRouter {
 public:
  enum class Request { None, Quit, ToggleFullscreen };
  // A fingertip, in window points (CSS pixels in a page): every button takes a press this wide.
  static constexpr float kFingerPoints = 44;

  void SetView(const WindowView& view) { view_ = view; }
  const WindowView& view() const { return view_; }
  // The button a press at this canvas point goes to, as a tap or a click would find it.
  UiButton* TargetAt(Scene& scene, core::Vec2 canvas) const;
  // A fingertip in canvas reference pixels, for the window's size now.
  float Reach() const;
  Request Handle(const SDL_Event& event, Scene& scene);
  bool focused() const { return focused_; }

 private:
  // Canvas reference pixels of a window point.
  core::Vec2 ToCanvas(float windowX, float windowY) const;
  void MovePointer(Scene& scene, core::Vec2 canvas);
  void Press(Scene& scene, core::Vec2 canvas);
  void Release(Scene& scene, core::Vec2 canvas);
  Request Key(const SDL_KeyboardEvent& key, Scene& scene);

  WindowView view_;
  bool focused_ = true;
  Ref<GameObject> pressedButton_;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace eng::sdl
