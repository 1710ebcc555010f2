#pragma once
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"

namespace app::web {

// How the player last pointed in the page: a finger, or a mouse or the keys.
enum class Pointing { Touch, Mouse };

// What a page changes in the game's screens where the desktop's words mean nothing there: the
// window-size row goes (the canvas fills the page) and the rows below close up; the keys' hints show only after a mouse or a key
// (a phone has neither); the title and the rock say "터치" or "클릭" by the last way of pointing; the
// exit dialog leaves to the title (the page starts again there) with the progress kept in the browser.
class PageScreens {
 public:
  void Attach(eng::Scene& scene, Pointing pointing);
  // Every frame: follows the way of pointing.
  void BeforeFrame(Pointing pointing);

 private:
  void Follow(Pointing pointing);

  eng::Ref<eng::UiLabel> tapToStart_, rockResult_;
  eng::Ref<eng::GameObject> settingsKeys_, helpKeys_;
  bool attached_ = false;
  Pointing pointing_ = Pointing::Touch;
};

}  // namespace app::web
