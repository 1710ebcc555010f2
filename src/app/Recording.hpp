#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.hpp"

namespace app {

// One input of a recorded session, stamped with the frame before which it arrived (or, for a clock
// reading, the frame that read it).
struct RecordedInput {
  enum class Kind {
    FrameSeconds,  // the frames from here on last `seconds` of the device clock
    Pointer,       // Input.pointerScreen = (x, y)
    Key,           // the key went down
    Typed,         // Input.typed = text
    Camera,        // the camera's screen size (x, y) and half height (z)
    Click,         // the button on the object `serial` ran `action`
    Type,          // `text` was typed into the text field on the object `serial`
    Erase,         // backspace in that text field
    Call,          // a tool ran `action` on the object `serial` directly
    Now,           // the game read the local clock: `ticks` of std::chrono::system_clock
  };
  uint64_t frame = 0;
  Kind kind = Kind::FrameSeconds;
  double seconds = 0;
  float x = 0, y = 0, z = 0;
  eng::Key key = eng::Key::Back;
  uint64_t serial = 0;
  std::string action;
  std::string name;  // the object's name, for people reading the file
  std::string text;
  int64_t ticks = 0;
};

// A whole recording: what the session started from, its input, and how it ended.
struct Recording {
  uint64_t seed = 1;
  std::string services = "normal";
  uint64_t sceneHash = 0;  // of the scene data's values (SessionStart.hpp, MadeWithScene)
  struct File {
    std::string name;
    std::string bytes;
  };
  std::vector<File> startFiles;  // the data directory's files when the session began
  std::vector<RecordedInput> inputs;
  std::optional<uint64_t> endFrames;   // absent when the session stopped without finishing its file
  std::optional<std::string> endHash;  // the state hash at the end
};

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a recording as the session goes, so that a session that crashes still leaves its input.
// The file is text, one input a line ("FRAME VERB ARGS"), after a header with the seed, the services
// mode, the scene data's hash and the starting files (each as "file NAME SIZE" and its raw bytes).
class RecordingWriter {
 public:
  // Throws RecordingError when the file cannot be created.
  RecordingWriter(const std::filesystem::path& file, const Recording& start);
  void Write(const RecordedInput& input);
  void End(uint64_t frames, std::string_view stateHash);

 private:
  void Check();
  std::filesystem::path file_;
  std::ofstream out_;
};

// Reads a recording; throws RecordingError ("FILE:LINE: what is wrong") when it cannot be read.
Recording ReadRecording(const std::filesystem::path& file);
Recording ParseRecording(std::string_view text, const std::string& sourceName);

const char* KeyName(eng::Key key);

}  // namespace app
