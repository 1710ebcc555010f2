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
    Click,         // the button on the object at `path` ran `action`
    Type,          // `text` was typed into the text field on the object at `path`
    Erase,         // backspace in that text field
    Call,          // a tool ran `action` on the object at `path` directly
    Now,           // the game read the local clock: `ticks` of std::chrono::system_clock
  };
  uint64_t frame = 0;
  Kind kind = Kind::FrameSeconds;
  double seconds = 0;
  float x = 0, y = 0, z = 0;
  eng::Key key = eng::Key::Back;
  std::string path;  // ObjectPath.hpp
  std::string action;
  // Recordings of format 1 named the object by its serial (the objects built before it), which an
  // object added to the scene moves, and carried its name beside it (with the action, they find it).
  uint64_t serial = 0;
  std::string name;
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
  int format = 2;  // 1: objects by serial, one hash at the end
  std::optional<uint64_t> endFrames;  // absent when the session stopped without finishing its file
  // The hashes at the end (StateHash.hpp). A recording of format 1 has one hash, of the game state and
  // the interface together, which the game-state hash cannot be compared with.
  std::optional<std::string> endGameState, endInterface, endCombined;
};

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a recording as the session goes, so that a session that crashes still leaves its input.
// The file is text, one input a line ("FRAME VERB ARGS"), after a header with the seed, the services
// mode, the scene data's hash and the starting files (each as "file NAME SIZE" and its raw bytes), and
// at the end "end FRAMES GAME_STATE_HASH INTERFACE_HASH".
class RecordingWriter {
 public:
  // Throws RecordingError when the file cannot be created.
  RecordingWriter(const std::filesystem::path& file, const Recording& start);
  void Write(const RecordedInput& input);
  void End(uint64_t frames, std::string_view gameStateHash, std::string_view interfaceHash);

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
