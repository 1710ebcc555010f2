/*
 * Turns a recorded session into text and back. RecordingWriter puts the header down first and then
 * one line per input through InputLine; ParseRecording walks the text with a single cursor through
 * header, inputs and end, and has a LineReader take each line apart. Writing and reading share the
 * verb and key tables, and the argument order in InputLine has its mirror in ReadInput. Only the
 * current format is written, while both are read. Text that does not fit and a stream that fails
 * both end in a RecordingError.
 */
#include "app/Recording.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Json.hpp"
#include "app/StateHash.hpp"
#include "core/CharConv.hpp"

namespace app {

namespace {

using Kind = RecordedInput::Kind;

constexpr std::string_view kMagic = "orbalune-recording 2";
// The first format: objects by serial and name, one hash at the end.
constexpr std::string_view kMagicFormat1 = "orbalune-recording 1";

// Serves both directions, so changing a verb makes recordings that hold the old one unreadable. A
// new Kind needs a row here and a case in both ReadInput and InputLine.
constexpr std::pair<Kind, std::string_view> kVerbs[] = {
    {Kind::FrameSeconds, "frame-seconds"}, {Kind::Pointer, "pointer"}, {Kind::Key, "key"},
    {Kind::Typed, "typed"},   {Kind::Camera, "camera"}, {Kind::Click, "click"}, {Kind::Type, "type"},
    {Kind::Erase, "erase"},   {Kind::Call, "call"},     {Kind::Now, "now"},
};

// Keys are stored by these names and not by their enum values, so reordering eng::Key leaves old
// recordings valid.
constexpr std::pair<eng::Key, const char*> kKeys[] = {
    {eng::Key::Back, "Back"},     {eng::Key::Up, "Up"},         {eng::Key::Down, "Down"},
    {eng::Key::Stop, "Stop"},     {eng::Key::Skill1, "Skill1"}, {eng::Key::Skill2, "Skill2"},
    {eng::Key::Menu, "Menu"},     {eng::Key::Settings, "Settings"}, {eng::Key::Fullscreen, "Fullscreen"},
};

std::string_view VerbOf(Kind kind) {
  for (const auto& [k, verb] : kVerbs)
    if (k == kind) return verb;
  return "?";
}

// Text in double quotes; quotes, backslashes and control bytes escaped, UTF-8 kept as it is.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Four characters and the terminating zero: a line feed becomes \x0A. Escaping it keeps the
      // quoted text on one line, which the line-by-line reader depends on.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Takes one line apart from left to right: each call eats its part from the front of rest_, so the
// calls must come in the order of the fields. It holds a view of the line and a reference to the
// source name, and both must outlive it.
class LineReader {
 public:
  LineReader(std::string_view line, const std::string& source, int number)
      : rest_(line), source_(source), number_(number) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw RecordingError(source_ + ":" + std::to_string(number_) + ": " + what);
  }
  std::string_view Word(const char* what) {
    SkipSpaces();
    size_t end = rest_.find(' ');
    std::string_view word = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end);
    if (word.empty()) Fail(std::string(what) + " is missing");
    return word;
  }
  template <class T>
  T Number(const char* what, int base = 10) {
    std::string_view word = Word(what);
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) result = core::FromChars(word.data(), word.data() + word.size(), value);
    else result = core::FromChars(word.data(), word.data() + word.size(), value, base);
    // The number must fill the whole word, so '12x' is refused although its first two characters
    // convert.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
      Fail(std::string(what) + ": '" + std::string(word) + "' is not a number");
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(value)) Fail(std::string(what) + " is not finite");
    return value;
  }
  std::string Quoted(const char* what) {
    SkipSpaces();
    if (rest_.empty() || rest_[0] != '"') Fail(std::string(what) + " must be text in double quotes");
    std::string text;
    size_t i = 1;
    for (; i < rest_.size() && rest_[i] != '"'; ++i) {
      if (rest_[i] != '\\') {
        text += rest_[i];
        continue;
      }
      if (i + 1 >= rest_.size()) break;
      char next = rest_[++i];
      // With \x0A, i stands on the x: the two digits after it convert to 10, i moves on by 2 to
      // the A, and the loop's own step goes past it.
      if (next == 'x' && i + 2 < rest_.size()) {
        unsigned value = 0;
        auto [end, ec] = core::FromChars(rest_.data() + i + 1, rest_.data() + i + 3, value, 16);
        if (ec != std::errc() || end != rest_.data() + i + 3) Fail(std::string(what) + ": a bad \\x escape");
        text += static_cast<char>(value);
        i += 2;
      } else {
        text += next;
      }
    }
    if (i >= rest_.size()) Fail(std::string(what) + ": the closing quote is missing");
    rest_ = rest_.substr(i + 1);
    return text;
  }
  void End() {
    SkipSpaces();
    if (!rest_.empty()) Fail("unexpected '" + std::string(rest_) + "' at the end of the line");
  }

 private:
  void SkipSpaces() {
    while (!rest_.empty() && rest_[0] == ' ') rest_.remove_prefix(1);
  }
  std::string_view rest_;
  const std::string& source_;
  int number_;
};

// The object an input acts on: its serial in format 1, its path since.
void ReadObject(LineReader& line, RecordedInput& input, int format) {
  if (format == 1)
    input.serial = line.Number<uint64_t>("the object's serial");
  else
    input.path = line.Quoted("the object's path");
}

RecordedInput ReadInput(LineReader& line, uint64_t frame, int format) {
  RecordedInput input;
  input.frame = frame;
  std::string_view verb = line.Word("the input's verb");
  auto known = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const auto& v) { return v.second == verb; });
  if (known == std::end(kVerbs)) line.Fail("unknown input '" + std::string(verb) + "'");
  input.kind = known->first;
  switch (input.kind) {
    case Kind::FrameSeconds:
      input.seconds = line.Number<double>("the frame's seconds");
      if (!(input.seconds >= 0)) line.Fail("the frame's seconds must be 0 or more");
      break;
    case Kind::Pointer:
      input.x = line.Number<float>("the pointer's x");
      input.y = line.Number<float>("the pointer's y");
      break;
    case Kind::Key: {
      std::string_view name = line.Word("the key");
      auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return name == k.second; });
      if (key == std::end(kKeys)) line.Fail("unknown key '" + std::string(name) + "'");
      input.key = key->first;
      break;
    }
    case Kind::Typed: input.text = line.Quoted("the typed text"); break;
    case Kind::Camera:
      input.x = line.Number<float>("the camera's width");
      input.y = line.Number<float>("the camera's height");
      input.z = line.Number<float>("the camera's half height");
      break;
    case Kind::Click:
    case Kind::Call:
      // Format 1 has the serial, the action and the quoted name; format 2 has the quoted path and
      // then the action. The action is a bare word in both, so it can hold no space.
      ReadObject(line, input, format);
      input.action = std::string(line.Word("the action"));
      if (format == 1) input.name = line.Quoted("the object's name");
      break;
    case Kind::Type:
      ReadObject(line, input, format);
      input.text = line.Quoted("the typed text");
      break;
    case Kind::Erase: ReadObject(line, input, format); break;
    case Kind::Now: input.ticks = line.Number<int64_t>("the clock's ticks"); break;
  }
  line.End();
  return input;
}

// The inverse of ReadInput for format 2: an object is given by its path, and serial and name are
// not written. The frame number leads because ParseRecording reads it before the verb. The key Up
// in frame 7 becomes '7 key Up'.
std::string InputLine(const RecordedInput& input) {
  std::string line = std::to_string(input.frame) + " " + std::string(VerbOf(input.kind));
  switch (input.kind) {
    case Kind::FrameSeconds: line += ' ' + ShortestText(input.seconds); break;
    case Kind::Pointer: line += ' ' + ShortestText(input.x) + " " + ShortestText(input.y); break;
    case Kind::Key: line += std::string(" ") + KeyName(input.key); break;
    case Kind::Typed: line += ' ' + Quote(input.text); break;
    case Kind::Camera:
      line += ' ' + ShortestText(input.x) + " " + ShortestText(input.y) + " " + ShortestText(input.z);
      break;
    case Kind::Click:
    case Kind::Call: line += ' ' + Quote(input.path) + " " + input.action; break;
    case Kind::Type: line += ' ' + Quote(input.path) + " " + Quote(input.text); break;
    case Kind::Erase: line += ' ' + Quote(input.path); break;
    case Kind::Now: line += ' ' + std::to_string(input.ticks); break;
  }
  return line + "\n";
}

}  // namespace

const char* KeyName(eng::Key key) {
  for (const auto& [k, name] : kKeys)
    if (k == key) return name;
  return "?";
}

RecordingWriter::RecordingWriter(const std::filesystem::path& file, const Recording& start)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
  out_ << kMagic << "\nseed " << start.seed << "\nservices " << Quote(start.services) << "\nscene-hash "
       << HexText(start.sceneHash) << "\n";
  // The size comes first because the bytes are raw and may contain line breaks or words such as
  // 'input'; the reader counts them instead of searching for an end. A file a.txt holding 'hi'
  // gives 'file "a.txt" 2', then 'hi' and a line feed that the size leaves out.
  for (const Recording::File& f : start.startFiles)
    out_ << "file " << Quote(f.name) << " " << f.bytes.size() << "\n" << f.bytes << "\n";
  out_ << "input\n";
  // Flushing before Check brings a path that cannot be written to light here, before the session
  // has run.
  out_.flush();
  Check();
}

// Inputs must come in frame order, since ParseRecording refuses a frame number lower than the one
// before.
void RecordingWriter::Write(const RecordedInput& input) {
  out_ << InputLine(input);
  Check();
}

// Must be the last call, as the reader refuses an input after the end line. The hashes go in as
// bare words, so they must not be empty or contain spaces.
void RecordingWriter::End(uint64_t frames, std::string_view gameStateHash, std::string_view interfaceHash) {
  out_ << "end " << frames << " " << gameStateHash << " " << interfaceHash << "\n";
  out_.flush();
  Check();
}

void RecordingWriter::Check() {
  if (!out_) throw RecordingError("cannot write the recording " + file_.string() + "; check the disk and the path");
}

// Header lines may come in any order up to 'input'. One left out keeps its default from Recording,
// and a repeated seed, services or scene-hash line replaces the earlier value. A missing end line
// is accepted and leaves endFrames empty. What is kept is copied into strings, so the result does
// not depend on the text passed in.
Recording ParseRecording(std::string_view text, const std::string& sourceName) {
  Recording recording;
  size_t at = 0;
  int number = 0;
  // The cursor ends up just past the line feed, or one past the end of the text when the last line
  // has none; the first test covers both. A trailing carriage return is dropped, so CR LF lines
  // read the same.
  auto nextLine = [&]() -> std::optional<std::string_view> {
    if (at >= text.size()) return std::nullopt;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  auto first = nextLine();
  if (first && *first == kMagicFormat1) recording.format = 1;
  else if (!first || *first != kMagic)
    throw RecordingError(sourceName + ":1: not an orbalune recording (it must begin with '" + std::string(kMagic) + "')");
  bool inputs = false;
  while (auto raw = nextLine()) {
    if (raw->empty() || (*raw)[0] == '#') continue;
    LineReader line(*raw, sourceName, number);
    if (recording.endFrames) line.Fail("nothing may follow the end line");
    std::string_view word = line.Word("a word");
    // Tested before the inputs: a line in that section has to begin with a frame number, and 'end'
    // would be refused as one.
    if (word == "end") {
      recording.endFrames = line.Number<uint64_t>("the number of frames");
      // Format 1 fills endCombined and leaves endGameState empty, which is how ReplayInput::Finish
      // tells the two apart.
      if (recording.format == 1) {
        recording.endCombined = std::string(line.Word("the state hash"));
      } else {
        recording.endGameState = std::string(line.Word("the game-state hash"));
        recording.endInterface = std::string(line.Word("the interface hash"));
      }
      line.End();
    } else if (inputs) {
      uint64_t frame = 0;
      auto [end, ec] = core::FromChars(word.data(), word.data() + word.size(), frame);
      if (ec != std::errc() || end != word.data() + word.size()) line.Fail("'" + std::string(word) + "' is not a frame number");
      // Equal numbers pass, since several inputs can arrive before one frame. ReplayInput relies
      // on this order because it goes through the list once.
      if (!recording.inputs.empty() && frame < recording.inputs.back().frame) line.Fail("the frame numbers go backwards");
      recording.inputs.push_back(ReadInput(line, frame, recording.format));
    } else if (word == "seed") {
      recording.seed = line.Number<uint64_t>("the seed");
      line.End();
    } else if (word == "services") {
      recording.services = line.Quoted("the services mode");
      line.End();
    } else if (word == "scene-hash") {
      recording.sceneHash = line.Number<uint64_t>("the scene hash", 16);
      line.End();
    } else if (word == "file") {
      Recording::File file{line.Quoted("the file's name"), {}};
      const auto size = line.Number<size_t>("the file's size");
      line.End();
      if (at + size > text.size()) line.Fail("the file " + file.name + " is cut short");
      file.bytes = std::string(text.substr(at, size));
      number += static_cast<int>(std::count(file.bytes.begin(), file.bytes.end(), '\n'));
      at += size;
      if (at < text.size() && text[at] == '\n') ++at;
      recording.startFiles.push_back(std::move(file));
    } else if (word == "input") {
      line.End();
      inputs = true;
    } else {
      line.Fail("unknown header line '" + std::string(word) + "'");
    }
  }
  // The input line is required even when no inputs follow, so a text cut off within its header is
  // not taken for a whole recording.
  if (!inputs) throw RecordingError(sourceName + ": the recording has no input section");
  return recording;
}

Recording ReadRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordingError("cannot read the recording " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return ParseRecording(text.str(), file.string());
}

}  // namespace app
