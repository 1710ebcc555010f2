/*
 * Carries out simulated inputs on a scene: button clicks, pointer position, the back key and text
 * entry. Each input is logged first and attempted afterwards, so the log also holds presses and
 * typing that found no target. Buttons and the text field are looked up anew on each call, so no
 * pointer to them is kept between frames.
 */
#include "app/autoplay/Hands.hpp"

#include <ostream>
#include <string>

#include "app/Json.hpp"
#include "platform/GameObject.hpp"

namespace app {

namespace {

// The warp window's entry: the one text field of the scene.
constexpr std::string_view kTextField = "Txt_Warp";

}  // namespace

bool Hands::Press(double seconds, std::string_view action, std::string_view why) {
  Log(seconds, "press " + std::string(action), why);
  eng::UiButton* button = eng::FindButtonByAction(scene_, action);
  return button != nullptr && button->Click();
}

void Hands::Point(double seconds, core::Vec2 world, std::string_view why) {
  // Shortest round-trip texts, so a replay of the log points at exactly the same spot.
  Log(seconds, "pointer " + ShortestText(world.x) + " " + ShortestText(world.y), why);
  // The log keeps world coordinates but the input service takes screen ones, so the result depends
  // on where the camera is at this moment.
  scene_.services().input.pointerScreen = scene_.services().camera.WorldToScreen({world.x, world.y, 0});
}

void Hands::Back(double seconds, std::string_view why) {
  Log(seconds, "back", why);
  scene_.services().input.Press(eng::Key::Back);
}

eng::UiTextField* Hands::ShownField() const {
  eng::GameObject* object = scene_.FindByName(kTextField);
  // A hidden field counts as none, so Type and Clear return false and leave it alone.
  return object != nullptr && object->activeInHierarchy() ? object->GetComponent<eng::UiTextField>()
                                                          : nullptr;
}

bool Hands::Type(double seconds, std::string_view text, std::string_view why) {
  Log(seconds, "type " + std::string(text), why);
  eng::UiTextField* field = ShownField();
  return field != nullptr && field->Type(text);
}

bool Hands::Clear(double seconds, std::string_view why) {
  Log(seconds, "clear", why);
  eng::UiTextField* field = ShownField();
  if (field == nullptr) return false;
  // Deletes until Backspace reports false; a field with nothing to delete still gives true.
  while (field->Backspace()) {
  }
  return true;
}

void Hands::Log(double seconds, std::string_view command, std::string_view why) {
  if (log_ == nullptr) return;
  *log_ << ShortestText(seconds) << ' ' << command << "  # " << why << '\n';
}

}  // namespace app
