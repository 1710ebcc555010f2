/*
 * Turns what reaches a running session into entries of a recording file, each stamped with the
 * count of frames finished so far. Frame length, camera and pointer go in only when they differ
 * from the value last written, so a reader of the entries has to carry the old value forward.
 * Keys, typed text and events on objects go in each time they occur, the objects named by their
 * path in the scene.
 */
#include "app/InputRecorder.hpp"

#include "app/ObjectPath.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app {

using Kind = RecordedInput::Kind;

InputRecorder::InputRecorder(const std::filesystem::path& file, const Recording& start) : writer_(file, start) {}

// frame_ moves on only in AfterFrame, so a click after three finished frames carries 3, as do the
// entries the next BeforeFrame writes.
RecordedInput InputRecorder::At(Kind kind) const {
  RecordedInput input;
  input.frame = frame_;
  input.kind = kind;
  return input;
}

void InputRecorder::WritePointer(const eng::Input& input) {
  if (pointer_ && pointer_->x == input.pointerScreen.x && pointer_->y == input.pointerScreen.y) return;
  pointer_ = input.pointerScreen;
  RecordedInput pointer = At(Kind::Pointer);
  pointer.x = input.pointerScreen.x;
  pointer.y = input.pointerScreen.y;
  writer_.Write(pointer);
}

void InputRecorder::BeforeFrame(eng::Scene& scene, const Frame& frame) {
  const eng::Services& services = scene.services();
  const double frameSeconds = frame.seconds;
  // An empty optional differs from every number, so the first frame writes its length; lengths
  // 0.02, 0.02, 0.01 give entries at frames 0 and 2.
  if (frameSeconds_ != frameSeconds) {
    frameSeconds_ = frameSeconds;
    RecordedInput length = At(Kind::FrameSeconds);
    length.seconds = frameSeconds;
    writer_.Write(length);
  }
  const eng::Camera& camera = services.camera;
  if (!camera_ || camera_->screenWidth != camera.screenWidth || camera_->screenHeight != camera.screenHeight ||
      camera_->halfHeight != camera.halfHeight) {
    camera_ = camera;
    RecordedInput view = At(Kind::Camera);
    view.x = camera.screenWidth;
    view.y = camera.screenHeight;
    view.z = camera.halfHeight;
    writer_.Write(view);
  }
  WritePointer(services.input);
  for (int k = 0; k < static_cast<int>(eng::Key::Count); ++k) {
    // One entry per key and frame: a key down for three frames gives three entries, and no entry
    // means not down.
    if (!services.input.keyDown[k]) continue;
    RecordedInput key = At(Kind::Key);
    key.key = static_cast<eng::Key>(k);
    writer_.Write(key);
  }
  if (!services.input.typed.empty()) {
    RecordedInput typed = At(Kind::Typed);
    typed.text = services.input.typed;
    writer_.Write(typed);
  }
}

void InputRecorder::Clicked(const eng::UiButton& button) {
  // Goes before the click's own entry, so that the pointer is in place when the entries are
  // applied in order.
  WritePointer(button.gameObject().scene().services().input);
  RecordedInput click = At(Kind::Click);
  click.path = ObjectPath(button.gameObject());
  click.action = button.action;
  writer_.Write(click);
}

void InputRecorder::Typed(const eng::UiTextField& field, std::string_view text) {
  RecordedInput type = At(Kind::Type);
  type.path = ObjectPath(field.gameObject());
  type.text = std::string(text);
  writer_.Write(type);
}

void InputRecorder::Erased(const eng::UiTextField& field) {
  RecordedInput erase = At(Kind::Erase);
  erase.path = ObjectPath(field.gameObject());
  writer_.Write(erase);
}

void InputRecorder::Invoked(const eng::GameObject& object, std::string_view action) {
  WritePointer(object.scene().services().input);
  RecordedInput call = At(Kind::Call);
  call.path = ObjectPath(object);
  call.action = std::string(action);
  writer_.Write(call);
}

void InputRecorder::ClockRead(std::chrono::system_clock::time_point when) {
  RecordedInput now = At(Kind::Now);
  now.ticks = static_cast<int64_t>(when.time_since_epoch().count());
  writer_.Write(now);
}

std::chrono::system_clock::time_point ClockRecordingOs::Now() const {
  // Read once, so the session and the recording get the very same instant.
  const auto when = inner_.Now();
  recorder_.ClockRead(when);
  return when;
}

}  // namespace app
