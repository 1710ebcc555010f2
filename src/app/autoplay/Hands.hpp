#pragma once
#include <iosfwd>
#include <string_view>

#include "core/Vec3.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"

namespace app {

// The autoplayer's only way into the game: the inputs a player has. A press clicks the button bound to
// the action (nothing happens when it is hidden or not interactable), the pointer goes where a finger
// would touch, the back key, and typing into the text field that is shown. Every input is written to
// the log as a line of a play script ("TIME VERB ARGS  # why"), so a log replays with --script.
class Hands {
 public:
  Hands(eng::Scene& scene, std::ostream* log) : scene_(scene), log_(log) {}

  // Whether the press did anything (a hidden or locked button takes it and nothing happens).
  bool Press(double seconds, std::string_view action, std::string_view why);
  void Point(double seconds, core::Vec2 world, std::string_view why);
  void Back(double seconds, std::string_view why);
  bool Type(double seconds, std::string_view text, std::string_view why);
  // Empties the shown text field, as holding the delete key does.
  bool Clear(double seconds, std::string_view why);

 private:
  void Log(double seconds, std::string_view command, std::string_view why);
  eng::UiTextField* ShownField() const;

  eng::Scene& scene_;
  std::ostream* log_;
};

}  // namespace app
