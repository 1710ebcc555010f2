#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/FrameObserver.hpp"
#include "app/Recording.hpp"
#include "platform/InputLog.hpp"
#include "platform/Os.hpp"
#include "platform/Scene.hpp"

namespace app {

// Records a session's whole input, for the window and for headless runs alike: the clicks, typing and
// direct calls as they happen (as the scene's InputLog), the pointer, keys, typed text and camera as
// the frame about to run sees them (BeforeFrame), the frames' lengths, and every reading of the local
// clock (through the Os it wraps). The session calls BeforeFrame once the frame's input is in, right
// before Scene::Frame, and AfterFrame right after it.
class InputRecorder final : public eng::InputLog, public FrameObserver {
 public:
  // Starts the file with the session's starting point; throws RecordingError when it cannot be written.
  InputRecorder(const std::filesystem::path& file, const Recording& start);
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  void BeforeFrame(eng::Scene& scene, const Frame& frame) override;
  void AfterFrame(eng::Scene&, const Frame&) override { ++frame_; }
  // Closes the file with the number of frames and the final hashes.
  void End(std::string_view gameStateHash, std::string_view interfaceHash) {
    writer_.End(frame_, gameStateHash, interfaceHash);
  }

  void Clicked(const eng::UiButton& button) override;
  void Typed(const eng::UiTextField& field, std::string_view text) override;
  void Erased(const eng::UiTextField& field) override;
  void Invoked(const eng::GameObject& object, std::string_view action) override;
  void ClockRead(std::chrono::system_clock::time_point when);

 private:
  RecordedInput At(RecordedInput::Kind kind) const;
  // The pointer as it stands, when it moved since it was last written: a click sees the pointer of its
  // moment.
  void WritePointer(const eng::Input& input);

  RecordingWriter writer_;
  uint64_t frame_ = 0;
  std::optional<double> frameSeconds_;
  std::optional<core::Vec2> pointer_;
  std::optional<eng::Camera> camera_;
};

// The operating system of a recorded session: the real one (or the headless one), with every reading
// of the local clock going into the recording.
class ClockRecordingOs final : public eng::Os {
 public:
  ClockRecordingOs(eng::Os& inner, InputRecorder& recorder) : inner_(inner), recorder_(recorder) {}
  void KeepScreenAwake() override { inner_.KeepScreenAwake(); }
  void OpenUrl(const std::string& url) override { inner_.OpenUrl(url); }
  void Quit() override {
    inner_.Quit();
    quitRequested = true;
  }
  std::chrono::system_clock::time_point Now() const override;

 private:
  eng::Os& inner_;
  InputRecorder& recorder_;
};

}  // namespace app
