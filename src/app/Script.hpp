#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One line of a play script: "TIME VERB ARGS", TIME in seconds of the device clock.
struct ScriptCommand {
  enum class Verb { Press, Call, Pointer, Back, Type, Clear };
  double time = 0;
  Verb verb = Verb::Back;
  std::string action;  // press, call: "Class.Method"
  float x = 0, y = 0;  // pointer: world point
  std::string text;    // type
  int line = 0;
};

// A script that cannot be read; the message is "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Commands in time order (lines with the same time in file order). Throws ScriptError on the first bad
// line. Blank lines and everything after '#' are ignored.
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& sourceName);
std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file);

// The commands that pass the title screen and the intro comic, as a player presses them.
std::vector<ScriptCommand> AutostartCommands();

const char* VerbName(ScriptCommand::Verb verb);

}  // namespace app
