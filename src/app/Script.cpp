/*
 * Reads play scripts into a list of commands sorted by time. LoadScript reads a file whole and
 * gives it to ParseScript, which cuts it into lines, drops comments and has a LineParser turn each
 * remaining line into one command. The parser takes words off the front of the line in order:
 * time, verb, then what the verb needs. The first error throws and no partial list is returned.
 */
#include "app/Script.hpp"
#include "core/CharConv.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

namespace {

using Verb = ScriptCommand::Verb;

// Used in both directions, by the parser from word to verb and by VerbName from verb to word. The
// verb lists in the error messages are written out separately and must be kept in step.
constexpr std::pair<std::string_view, Verb> kVerbs[] = {
    {"press", Verb::Press}, {"call", Verb::Call}, {"pointer", Verb::Pointer},
    {"back", Verb::Back},   {"type", Verb::Type},       {"clear", Verb::Clear},
};

std::string_view Trim(std::string_view s) {
  size_t begin = s.find_first_not_of(" \t\r");
  // Blank text must stop here, because substr with npos as its start would throw.
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Splits off the first whitespace-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  // The separator stays at the front of rest and is trimmed by the next call. From "2 press A.B"
  // the word is "2" and rest becomes " press A.B". With no words left, the result is empty.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

template <class T>
bool ParseNumber(std::string_view word, T& value) {
  const char* begin = word.data();
  const char* end = begin + word.size();
  // A leading plus is skipped by hand, since from_chars parsing does not accept one.
  if (begin != end && *begin == '+') ++begin;
  auto [stop, ec] = core::FromChars(begin, end, value);
  // The whole word must be used up, so "1.5s" fails, and infinities and NaN are refused even if
  // they parse.
  return ec == std::errc() && stop == end && begin != end && std::isfinite(value);
}

bool IsIdentifier(std::string_view s) {
  // The cast matters: isalpha and isalnum are undefined for negative char values, which bytes
  // above 127 can be.
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool IsQualifiedAction(std::string_view s) {
  // Splits at the first dot, so "A.B.C" fails: its second part, "B.C", contains a dot and is no
  // identifier.
  size_t dot = s.find('.');
  return dot != std::string_view::npos && IsIdentifier(s.substr(0, dot)) && IsIdentifier(s.substr(dot + 1));
}

// Parses a single line and puts its source and number into error messages. It keeps a reference to
// the source name, so it must not outlive that string.
class LineParser {
 public:
  LineParser(const std::string& source, int line) : source_(source), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ScriptError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  ScriptCommand Parse(std::string_view rest) const {
    ScriptCommand command;
    command.line = line_;
    std::string_view time = NextWord(rest);
    // Times may not be negative, but they need not rise from line to line; ParseScript sorts them.
    if (!ParseNumber(time, command.time) || command.time < 0)
      Fail("'" + std::string(time) + "' is not a time in seconds (a number, 0 or more)");
    std::string_view verb = NextWord(rest);
    auto known =
        std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const auto& v) { return v.first == verb; });
    if (known == std::end(kVerbs))
      Fail(verb.empty()
               ? "a verb is missing after the time (press, call, pointer, back, type or clear)"
               : "unknown verb '" + std::string(verb) + "' (expected press, call, pointer, back, type or clear)");
    command.verb = known->second;
    switch (command.verb) {
      case Verb::Press:
      case Verb::Call: {
        std::string_view action = NextWord(rest);
        if (!IsQualifiedAction(action))
          Fail(std::string(verb) + " needs an action written Class.Method, for example GMMove.MainStart");
        command.action = std::string(action);
        // Leftover words are an error, so "1 press A.B C" is refused rather than run without the
        // C.
        ExpectEnd(rest, verb);
        break;
      }
      case Verb::Pointer: {
        std::string_view x = NextWord(rest), y = NextWord(rest);
        if (!ParseNumber(x, command.x) || !ParseNumber(y, command.y))
          Fail("pointer needs a world point X Y, for example: pointer 10 -5.5");
        ExpectEnd(rest, verb);
        break;
      }
      case Verb::Back:
      case Verb::Clear:
        ExpectEnd(rest, verb);
        break;
      case Verb::Type:
        // Takes the rest of the line, so spaces between words are kept while those at the ends are
        // lost.
        command.text = std::string(Trim(rest));
        if (command.text.empty()) Fail("type needs the text to type");
        break;
    }
    return command;
  }

 private:
  void ExpectEnd(std::string_view rest, std::string_view verb) const {
    if (!Trim(rest).empty()) Fail("unexpected '" + std::string(Trim(rest)) + "' after " + std::string(verb));
  }
  const std::string& source_;
  int line_;
};

}  // namespace

const char* VerbName(Verb verb) {
  for (const auto& [name, v] : kVerbs)
    if (v == verb) return name.data();
  return "?";
}

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& sourceName) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // The cut at '#' comes before parsing and knows no quoting, so "3 type a#b" types just "a".
    // Trimming also removes the carriage return of a CRLF line ending.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    commands.push_back(LineParser(sourceName, lineNumber).Parse(line));
  }
  std::stable_sort(commands.begin(), commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return commands;
}

std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(file.string() + ": cannot open the script");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file.string());
}

std::vector<ScriptCommand> AutostartCommands() {
  std::vector<ScriptCommand> commands(2);
  commands[0].verb = commands[1].verb = Verb::Press;
  commands[0].action = "GMMove.MainStart";
  commands[1].action = "GMMove.CartoonStart";
  return commands;
}

}  // namespace app
