#pragma once
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"

namespace scene {

// The keys a desktop player expects, each pressing the button a click would (the window fills the
// input by scancode, so other keyboard layouts work): Up / Down / Stop the movement buttons, Skill1 /
// Skill2 the BigBang and the Barrier, Menu opens or closes the menu, Settings the settings overlay.
// A key refuses what a click could not do: a hidden or locked button, or one covered by a panel.
class Shortcuts : public eng::BehaviourOf<Shortcuts> {
 public:
  static constexpr std::string_view kTypeName = "Shortcuts";
  void OnFrame() override;
};

// Clicks the button bound to `action` when a click at its centre would reach it; false when not.
bool PressLikeAClick(eng::Scene& scene, std::string_view action);
// Runs the key's shortcut: the first of its actions whose button takes the press. False when none does.
bool PressShortcut(eng::Scene& scene, eng::Key key);

}  // namespace scene
