/*
 * Feeds a recording's inputs into a running scene and judges the outcome. Before each frame,
 * BeforeFrame moves a cursor over the inputs that are due and Apply carries them out, on the
 * shared input and camera state or on an object it looks up; one that cannot act goes to Miss,
 * which counts it and lets the replay go on. ReplayOs separately hands out the recorded clock
 * readings and counts the requests beyond them. Finish weighs both counts and the final hashes to
 * give the exit code.
 */
#include "app/ReplayInput.hpp"

#include <ostream>

#include "app/ObjectPath.hpp"
#include "app/Summary.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

using Kind = RecordedInput::Kind;

bool HasButtonFor(const eng::GameObject& object, std::string_view action) {
  const auto* button = object.GetComponent<eng::UiButton>();
  return button != nullptr && button->action == action;
}

// A format-1 input's object: by its name and action (its serial moves when an object is added before
// it; among objects of the same name and action, the serial still tells them apart). Typing went to
// the one text field shown.
eng::GameObject* ObjectOfFormat1(const eng::Scene& scene, const RecordedInput& input) {
  // An exact serial among the fitting objects wins at once. Otherwise the first fitting object is
  // kept and, if inactive, gives way to the first active one: with serial 12 recorded and fitting
  // objects 13 (inactive), 15 and 16 (both active), the result is 15.
  eng::GameObject* found = nullptr;
  for (eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate()) continue;
    bool fits = false;
    if (input.kind == Kind::Click) fits = object->name() == input.name && HasButtonFor(*object, input.action);
    else if (input.kind == Kind::Call) fits = object->name() == input.name;
    else fits = object->activeInHierarchy() && object->GetComponent<eng::UiTextField>() != nullptr;
    if (!fits) continue;
    if (object->serial() == input.serial) return object;
    if (found == nullptr || (!found->activeInHierarchy() && object->activeInHierarchy())) found = object;
  }
  return found;
}

std::string Where(const RecordedInput& input) {
  if (!input.path.empty()) return input.path;
  return input.name.empty() ? "the text field shown" : "'" + input.name + "'";
}

}  // namespace

// Readings are queued without their frame numbers, so the nth call of Now gets the nth reading,
// whichever frame makes it.
ReplayOs::ReplayOs(const eng::VirtualClock& clock, const std::vector<RecordedInput>& inputs)
    : HeadlessOs(clock) {
  for (const RecordedInput& input : inputs)
    if (input.kind == Kind::Now) readings_.emplace_back(std::chrono::system_clock::duration(input.ticks));
}

// Each call uses up a reading although the method is const, so one extra call shifts what all
// later ones get.
std::chrono::system_clock::time_point ReplayOs::Now() const {
  if (readings_.empty()) {
    ++unrecorded_;
    return HeadlessOs::Now();
  }
  const auto when = readings_.front();
  readings_.pop_front();
  return when;
}

// The cursor only moves forward, which relies on frame numbers that do not decrease. With inputs
// at frames 0, 3 and 3, frame 0 applies one, frames 1 and 2 none, and frame 3 the other two in
// recorded order.
void ReplayInput::BeforeFrame(eng::Scene& scene, const Frame& frame) {
  const std::vector<RecordedInput>& inputs = recording_.inputs;
  while (next_ < inputs.size() && inputs[next_].frame <= frame.index) Apply(inputs[next_++], scene);
}

void ReplayInput::Miss(const RecordedInput& input, const std::string& why) {
  ++misses_;
  log_ << "orbalune: replay: frame " << input.frame << ": " << why << "\n";
}

void ReplayInput::Apply(const RecordedInput& input, eng::Scene& scene) {
  eng::Services& services = scene.services();
  switch (input.kind) {
    case Kind::FrameSeconds:
      return;  // the replay device's
    case Kind::Pointer:
      services.input.pointerScreen = {input.x, input.y};
      return;
    case Kind::Key:
      services.input.Press(input.key);
      return;
    case Kind::Typed:
      services.input.typed = input.text;
      return;
    case Kind::Camera:
      services.camera.screenWidth = input.x;
      services.camera.screenHeight = input.y;
      services.camera.halfHeight = input.z;
      return;
    case Kind::Now:
      return;  // served by ReplayOs
    case Kind::Click:
    case Kind::Call:
    case Kind::Type:
    case Kind::Erase:
      break;
  }
  // Looked up afresh for each input, because the one applied just before may have changed the
  // scene.
  eng::GameObject* object = recording_.format == 1 ? ObjectOfFormat1(scene, input) : ObjectAtPath(scene, input.path);
  if (object == nullptr) return Miss(input, "no object " + Where(input) + " in the scene");
  if (input.kind == Kind::Call) {
    if (!object->Invoke(input.action)) Miss(input, "call " + input.action + " ran nothing");
    return;
  }
  if (input.kind == Kind::Click) {
    auto* button = object->GetComponent<eng::UiButton>();
    // In format 2 the path alone found the object, so its button may now run another action, and
    // clicking it would do something that was not recorded.
    if (button == nullptr || button->action != input.action)
      return Miss(input, "no button for " + input.action + " on " + object->name());
    if (!button->Click()) Miss(input, "the button for " + input.action + " refused the click");
    return;
  }
  auto* field = object->GetComponent<eng::UiTextField>();
  if (field == nullptr) return Miss(input, "no text field on " + object->name());
  if (input.kind == Kind::Type)
    field->Type(input.text);
  else
    field->Backspace();
}

int ReplayInput::Finish(const RunFacts& facts, std::ostream& out, std::ostream& err) {
  const std::string ended = "game-state hash " + facts.stateHash + ", interface hash " + facts.interfaceHash;
  // Without an end line there is nothing to judge, so the result is 0 even when inputs were
  // missed.
  if (!recording_.endFrames) {
    out << "orbalune: replay: the recording has no end (its session stopped before finishing it); replayed "
        << facts.frames << " frames to " << ended << ", nothing to compare with\n";
    return 0;
  }
  const bool inputsHeld = misses_ == 0 && os_.UnrecordedReadings() == 0;
  const std::string inputs = std::to_string(misses_) + " inputs missed, " + std::to_string(os_.UnrecordedReadings()) +
                             " clock readings beyond the recorded ones";
  if (!recording_.endGameState) {
    // Format 1 ended with one hash over the game state and the interface together: nothing of today's
    // is comparable with it. What is said is whether every input still found its object.
    (inputsHeld ? out : err) << "orbalune: replay: a recording of the first format (its end hash "
                             << *recording_.endCombined << " covers the interface too, so it is not compared): "
                             << (inputsHeld ? "every input landed" : inputs) << "; ended in " << ended << ", "
                             << facts.frames << " frames\n";
    return inputsHeld ? 0 : 1;
  }
  // Equal hashes are not enough: a missed input or an extra clock reading fails the replay too.
  if (*recording_.endGameState != facts.stateHash || !inputsHeld) {
    err << "orbalune: replay: ended in another game state than the recording (game-state hash " << facts.stateHash
        << ", recorded " << *recording_.endGameState << "; " << inputs << ")\n";
    return 1;
  }
  out << "orbalune: replay: ended in the recorded game state (game-state hash " << facts.stateHash << ", "
      << facts.frames << " frames)";
  // A different interface hash is only reported; the exit code stays 0.
  if (recording_.endInterface != facts.interfaceHash)
    out << "; the interface changed (interface hash " << facts.interfaceHash << ", recorded " << *recording_.endInterface
        << ")";
  out << "\n";
  return 0;
}

}  // namespace app
