/*
 * Plays recorded input into a scene and supplies the frame lengths from the same list. The caller
 * runs BeforeFrame once per frame with rising frame numbers. It applies what is due through Apply,
 * then returns the length in force. Clock readings take a separate path: ReplayOs copies them when
 * it is built and Now() gives them out one by one, so Apply passes over them.
 */
#include "app/ReplayPlayer.hpp"

#include <ostream>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

using Kind = RecordedInput::Kind;

eng::GameObject* ObjectBySerial(const eng::Scene& scene, uint64_t serial) {
  for (eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (object->serial() == serial) return object;
  return nullptr;
}

}  // namespace

// The readings are copied, so this object does not need the input list after construction.
ReplayOs::ReplayOs(const eng::VirtualClock& clock, const std::vector<RecordedInput>& inputs) : HeadlessOs(clock) {
  for (const RecordedInput& input : inputs)
    if (input.kind == Kind::Now)
      readings_.emplace_back(std::chrono::system_clock::duration(input.ticks));
}

std::chrono::system_clock::time_point ReplayOs::Now() const {
  // Running out is not an error here; the call is counted and answered from the headless clock.
  if (readings_.empty()) {
    ++unrecorded_;
    return HeadlessOs::Now();
  }
  const auto when = readings_.front();
  readings_.pop_front();
  return when;
}

double ReplayPlayer::BeforeFrame(uint64_t frame, eng::Scene& scene, std::ostream& log) {
  while (next_ < inputs_.size() && inputs_[next_].frame <= frame) Apply(inputs_[next_++], scene, log);
  // A length stays in force until another is recorded. With 0.02 at frame 0 and 0.05 at frame 3,
  // frames 0 to 2 get 0.02 and frame 3 gets 0.05. Before the first one, kFrameSeconds applies.
  return frameSeconds_;
}

void ReplayPlayer::Miss(const RecordedInput& input, const std::string& why, std::ostream& log) {
  ++misses_;
  log << "orbalune: replay: frame " << input.frame << ": " << why << "\n";
}

void ReplayPlayer::Apply(const RecordedInput& input, eng::Scene& scene, std::ostream& log) {
  eng::Services& services = scene.services();
  switch (input.kind) {
    case Kind::FrameSeconds: frameSeconds_ = input.seconds; return;
    case Kind::Pointer: services.input.pointerScreen = {input.x, input.y}; return;
    case Kind::Key: services.input.Press(input.key); return;
    case Kind::Typed: services.input.typed = input.text; return;
    case Kind::Camera:
      services.camera.screenWidth = input.x;
      services.camera.screenHeight = input.y;
      services.camera.halfHeight = input.z;
      return;
    case Kind::Now: return;  // served by ReplayOs
    // These kinds act on one object, so they leave the switch for the lookup below; the others
    // have returned by then.
    case Kind::Click:
    case Kind::Call:
    case Kind::Type:
    case Kind::Erase: break;
  }
  eng::GameObject* object = ObjectBySerial(scene, input.serial);
  // A miss skips just this input; the replay goes on with the next.
  if (object == nullptr) return Miss(input, "object " + std::to_string(input.serial) + " is not in the scene", log);
  if (input.kind == Kind::Call) {
    if (!object->Invoke(input.action)) Miss(input, "call " + input.action + " ran nothing", log);
    return;
  }
  if (input.kind == Kind::Click) {
    auto* button = object->GetComponent<eng::UiButton>();
    if (button == nullptr || button->action != input.action)
      return Miss(input, "no button for " + input.action + " on " + object->name(), log);
    // A refused click means that the button was there with the right action but its state differs
    // from the recorded session.
    if (!button->Click()) Miss(input, "the button for " + input.action + " refused the click", log);
    return;
  }
  auto* field = object->GetComponent<eng::UiTextField>();
  if (field == nullptr) return Miss(input, "no text field on " + object->name(), log);
  if (input.kind == Kind::Type) field->Type(input.text);
  else field->Backspace();
}

}  // namespace app
