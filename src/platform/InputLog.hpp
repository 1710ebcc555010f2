#pragma once
#include <string_view>

namespace eng {

class GameObject;
class UiButton;
class UiTextField;

// Hears every act from outside the game that changes the scene between frames, the moment it happens:
// button clicks, typing into the text field and actions run directly by a tool. With the per-frame
// input (Services::input) that is the whole input of a session, so a recording of it replays the
// session. Set Services::inputLog to listen; null (the default) costs nothing.
class InputLog {
 public:
  virtual ~InputLog() = default;
  // Before the click's action runs; only clicks that run their action are heard.
  virtual void Clicked(const UiButton& button) = 0;
  // Before the field filters and appends the text.
  virtual void Typed(const UiTextField& field, std::string_view text) = 0;
  // Before the field deletes its last character; only when there is one.
  virtual void Erased(const UiTextField& field) = 0;
  // Before a tool runs "Type.Method" on the object directly (a script's call).
  virtual void Invoked(const GameObject& object, std::string_view action) = 0;
};

}  // namespace eng
