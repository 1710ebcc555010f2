/*
 * Carries out script commands against a live scene. Check can report, before anything runs, the
 * presses and calls that have no target in the scene. RunDue is then called with the device time
 * and passes due commands to Run, one cursor making sure that none runs twice. Run acts through
 * buttons, behaviours, text fields and the input service, and what it finds missing is mostly
 * logged without stopping the script.
 */
#include "app/ScriptPlayer.hpp"

#include <ostream>

#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

bool HasBehaviour(const eng::GameObject& object, std::string_view className) {
  // Compares the exact type name, so a component of a derived class with another name does not
  // match.
  for (const auto& component : object.components())
    if (component->TypeName() == className) return true;
  return false;
}

// The first active field in creation order wins; if several are shown, the later ones are not
// reached by type or clear.
eng::UiTextField* ShownTextField(const eng::Scene& scene) {
  for (eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (!object->isTemplate() && object->activeInHierarchy())
      if (auto* field = object->GetComponent<eng::UiTextField>()) return field;
  return nullptr;
}

// Hidden buttons count as well, unlike in ShownTextField, since a button may be shown only later
// in the script.
bool AnyButtonBoundTo(const eng::Scene& scene, std::string_view action) {
  for (eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (!object->isTemplate())
      if (auto* button = object->GetComponent<eng::UiButton>(); button != nullptr && button->action == action)
        return true;
  return false;
}

}  // namespace

// Prefers the first active object that carries the behaviour and falls back to the first inactive
// one. With an inactive A created before an active B, the result is B; without B it is A.
// Templates are passed over, and null means that there is no candidate.
eng::GameObject* FindObjectWithBehaviour(const eng::Scene& scene, std::string_view className) {
  eng::GameObject* fallback = nullptr;
  for (eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate() || !HasBehaviour(*object, className)) continue;
    if (object->activeInHierarchy()) return object;
    if (fallback == nullptr) fallback = object;
  }
  return fallback;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string sourceName, std::ostream& log)
    : commands_(std::move(commands)), source_(std::move(sourceName)), log_(log) {}

std::string ScriptPlayer::Where(const ScriptCommand& command) const {
  // Script lines are numbered from 1, so 0 marks a built-in command.
  return command.line > 0 ? source_ + ":" + std::to_string(command.line) : std::string("--autostart");
}

std::vector<std::string> ScriptPlayer::Check(const eng::Scene& scene) const {
  std::vector<std::string> problems;
  // Gathers all problems rather than stopping at the first. Only press and call are tested, and
  // for a call only that the class is present, not that it has the method.
  for (const ScriptCommand& command : commands_) {
    if (command.verb == ScriptCommand::Verb::Press && !AnyButtonBoundTo(scene, command.action))
      problems.push_back(Where(command) + ": no button is bound to " + command.action);
    if (command.verb == ScriptCommand::Verb::Call &&
        FindObjectWithBehaviour(scene, eng::SplitAction(command.action).first) == nullptr)
      problems.push_back(Where(command) + ": no object carries a " +
                         std::string(eng::SplitAction(command.action).first) + " behaviour");
  }
  return problems;
}

void ScriptPlayer::RunDue(double deviceSeconds, eng::Scene& scene, std::ostream& log) {
  // Stops at the first command not yet due, which is right only for a sorted list. With times 0,
  // 0.5 and 2 at 1 second, two commands run and the third waits.
  while (next_ < commands_.size() && commands_[next_].time <= deviceSeconds)
    Run(commands_[next_++], scene, log);
}

void ScriptPlayer::Run(const ScriptCommand& command, eng::Scene& scene, std::ostream& log) {
  eng::Input& input = scene.services().input;
  switch (command.verb) {
    case ScriptCommand::Verb::Press:
      // As for a player: a hidden or locked button takes the press and nothing happens.
      if (eng::UiButton* button = eng::FindButtonByAction(scene, command.action)) button->Click();
      break;
    case ScriptCommand::Verb::Call: {
      eng::GameObject* object = FindObjectWithBehaviour(scene, eng::SplitAction(command.action).first);
      // The input log is told before Invoke runs, so it also receives a call that turns out to run
      // nothing.
      if (object != nullptr && scene.services().inputLog != nullptr) scene.services().inputLog->Invoked(*object, command.action);
      if (object == nullptr || !object->Invoke(command.action))
        log << Where(command) << ": call " << command.action << " ran nothing (no such action)\n";
      break;
    }
    case ScriptCommand::Verb::Pointer:
      // Converted with the camera as it is now. The pointer is kept as a screen position, so a
      // later camera move does not carry it along with the world point.
      input.pointerScreen = scene.services().camera.WorldToScreen({command.x, command.y, 0});
      break;
    case ScriptCommand::Verb::Back:
      input.Press(eng::Key::Back);
      break;
    case ScriptCommand::Verb::Type:
      if (eng::UiTextField* field = ShownTextField(scene))
        field->Type(command.text);
      else
        log << Where(command) << ": type: no text field is shown\n";
      break;
    case ScriptCommand::Verb::Clear:
      if (eng::UiTextField* field = ShownTextField(scene)) {
        // Erases step by step until Backspace returns false, so the loop depends on it doing so
        // once nothing is left.
        while (field->Backspace()) {
        }
      } else {
        log << Where(command) << ": clear: no text field is shown\n";
      }
      break;
  }
}

}  // namespace app
