#include "scene/Shortcuts.hpp"

#include <array>
#include <initializer_list>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "scene/SettingsPanel.hpp"

namespace scene {

namespace {

struct Shortcut {
  eng::Key key;
  // Tried in order: a key that opens and closes a panel names the closing button first, as it is
  // the one on top while the panel is open.
  std::array<std::string_view, 2> actions;
};
constexpr Shortcut kShortcuts[] = {
    {eng::Key::Up, {"GMMove.MoveUp"}},
    {eng::Key::Down, {"GMMove.MoveDown"}},
    {eng::Key::Stop, {"GMMove.MoveStop"}},
    {eng::Key::Skill1, {"PlayerMove.BigBangAct"}},
    {eng::Key::Skill2, {"PlayerMove.BarrierAct"}},
    {eng::Key::Menu, {"PlayerMove.ShopClose", "PlayerMove.ShopOpen"}},
    {eng::Key::Settings, {"SettingsPanel.Close", "SettingsPanel.Open"}},
};

}  // namespace

bool PressLikeAClick(eng::Scene& scene, std::string_view action) {
  eng::UiButton* button = eng::FindButtonByAction(scene, action);
  if (!button || !button->gameObject().activeInHierarchy() || !button->interactable) return false;
  const eng::PixelRect rect = eng::ComputeRect(button->gameObject());
  // The probe is the middle of the rectangle: x 100 with width 40 tests 120. Getting back another
  // button, or null, refuses the press.
  if (eng::ButtonAt(scene, rect.x + rect.w / 2, rect.y + rect.h / 2) != button) return false;
  return button->Click();
}

bool PressShortcut(eng::Scene& scene, eng::Key key) {
  // The title screen and the comic cover the gear: the settings open over them all the same.
  if (key == eng::Key::Settings)
    if (const GMMove* run = scene.FindObjectOfType<GMMove>();
        run && (run->ScreenUp() == GMMove::Screen::Title || run->ScreenUp() == GMMove::Screen::Comic))
      if (auto* panel = scene.FindObjectOfType<SettingsPanel>(); panel && panel->Panel) {
        if (panel->Panel->activeSelf()) panel->Close();
        else panel->Open();
        return true;
      }
  for (const Shortcut& shortcut : kShortcuts) {
    if (shortcut.key != key) continue;
    for (std::string_view action : shortcut.actions)
      if (!action.empty() && PressLikeAClick(scene, action)) return true;
  }
  return false;
}

void Shortcuts::OnFrame() {
  const eng::Input& input = scene().services().input;
  for (const Shortcut& shortcut : kShortcuts)
    if (input.KeyDown(shortcut.key)) PressShortcut(scene(), shortcut.key);
}

}  // namespace scene
