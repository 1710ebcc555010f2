/*
 * Feeds recorded input to the running scene and judges the result. Clock readings are queued up
 * front and handed out by Now(), while BeforeFrame walks the whole list with one cursor and passes
 * due inputs to Apply. Apply writes device state into the scene's services, or finds an object by
 * serial and acts on it. Inputs that cannot act go to Miss, whose count Finish weighs together
 * with the state hash and the surplus clock readings.
 */
#include "app/ReplayInput.hpp"

#include <ostream>

#include "app/Summary.hpp"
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

ReplayOs::ReplayOs(const eng::VirtualClock& clock, const std::vector<RecordedInput>& inputs)
    : HeadlessOs(clock) {
  // The queue keeps recording order, which is the only link between a reading and the call that
  // gets it.
  for (const RecordedInput& input : inputs)
    if (input.kind == Kind::Now) readings_.emplace_back(std::chrono::system_clock::duration(input.ticks));
}

std::chrono::system_clock::time_point ReplayOs::Now() const {
  if (readings_.empty()) {
    ++unrecorded_;
    return HeadlessOs::Now();
  }
  // Each call uses up a reading, although the method is const. One additional call anywhere shifts
  // the readings of all later callers.
  const auto when = readings_.front();
  readings_.pop_front();
  return when;
}

void ReplayInput::BeforeFrame(eng::Scene& scene, const Frame& frame) {
  // The cursor never goes back. With inputs at frames 0, 0 and 3, frame 0 applies two, frames 1
  // and 2 apply none and frame 3 applies the last.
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
  // Looked up anew for each input, since objects may have come or gone since the last one.
  eng::GameObject* object = ObjectBySerial(scene, input.serial);
  if (object == nullptr)
    return Miss(input, "object " + std::to_string(input.serial) + " is not in the scene");
  if (input.kind == Kind::Call) {
    if (!object->Invoke(input.action)) Miss(input, "call " + input.action + " ran nothing");
    return;
  }
  if (input.kind == Kind::Click) {
    auto* button = object->GetComponent<eng::UiButton>();
    // The action is compared before the click, so that a button now bound to something else is a
    // miss and does not set off the wrong action.
    if (button == nullptr || button->action != input.action)
      return Miss(input, "no button for " + input.action + " on " + object->name());
    if (!button->Click()) Miss(input, "the button for " + input.action + " refused the click");
    return;
  }
  auto* field = object->GetComponent<eng::UiTextField>();
  if (field == nullptr) return Miss(input, "no text field on " + object->name());
  // The result of Backspace is not looked at, so erasing in an empty field is not counted as a
  // miss.
  if (input.kind == Kind::Type)
    field->Type(input.text);
  else
    field->Backspace();
}

int ReplayInput::Finish(const RunFacts& facts, std::ostream& out, std::ostream& err) {
  // Without a recorded hash, misses do not change the exit code; they have only been logged.
  if (!recording_.endHash) {
    out << "orbalune: replay: the recording has no end (its session stopped before finishing it); replayed "
        << facts.frames << " frames to state hash " << facts.stateHash << ", nothing to compare with\n";
    return 0;
  }
  // An equal hash is not enough: one missed input or one surplus clock reading also makes the
  // replay fail.
  if (*recording_.endHash != facts.stateHash || misses_ > 0 || os_.UnrecordedReadings() > 0) {
    err << "orbalune: replay: ended in another state than the recording (state hash " << facts.stateHash
        << ", recorded " << *recording_.endHash << "; " << misses_ << " inputs missed, "
        << os_.UnrecordedReadings() << " clock readings beyond the recorded ones)\n";
    return 1;
  }
  out << "orbalune: replay: ended in the recorded state (state hash " << facts.stateHash << ", "
      << facts.frames << " frames)\n";
  return 0;
}

}  // namespace app
