#include "scene/TomlGuard.hpp"

#include <vector>

namespace scene {
namespace {

// Walks the text once, tracking how deep each key and value sits: a table header sets the depth of
// the keys below it, a dotted key adds one level per part, an array or inline table one level.
class DepthScan {
 public:
  DepthScan(std::string_view text, size_t maxDepth) : text_(text), max_(maxDepth) {}

  std::optional<TomlTooDeep> Run() {
    while (at_ < text_.size() && !problem_) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
        if (frames_.empty()) StartLine();
        continue;
      }
      if (c == '#') {
        SkipComment();
        continue;
      }
      if (c == '"' || c == '\'') {
        SkipString(c);
        lineStart_ = false;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
        continue;
      }
      if (inKey_) {
        Key(c);
      } else {
        Value(c);
      }
      ++at_;
    }
    return problem_;
  }

 private:
  struct Frame {
    char kind;  // '[' or '{'
    size_t depth;
  };

  void StartLine() {
    inKey_ = true;
    lineStart_ = true;
    keyParts_ = 1;
    container_ = base_;
  }

  void Need(size_t depth, const char* what) {
    if (depth > max_ && !problem_)
      problem_ = TomlTooDeep{line_, std::string(what) + " nests deeper than " + std::to_string(max_) + " levels"};
  }

  void Key(char c) {
    if (c == '[' && lineStart_ && frames_.empty()) {
      Header();
      return;
    }
    lineStart_ = false;
    if (c == '.') {
      Need(container_ + ++keyParts_, "a dotted key");
    } else if (c == '=') {
      value_ = container_ + keyParts_;
      Need(value_, "a key");
      inKey_ = false;
    } else if (c == '}' && !frames_.empty()) {  // an empty inline table
      Close();
    }
  }

  void Value(char c) {
    switch (c) {
      case '[':
      case '{':
        frames_.push_back({c, value_});
        if (c == '{') {  // the table is the value itself; its keys sit one level under it
          inKey_ = true;
          keyParts_ = 1;
          container_ = value_;
        } else {
          Need(++value_, "an array");
        }
        break;
      case ',':
        if (frames_.empty()) break;
        if (frames_.back().kind == '{') {
          inKey_ = true;
          keyParts_ = 1;
          container_ = frames_.back().depth;
        } else {
          value_ = frames_.back().depth + 1;
        }
        break;
      case ']':
      case '}':
        if (!frames_.empty()) Close();
        break;
      default:
        break;
    }
  }

  void Close() {
    value_ = frames_.back().depth;
    frames_.pop_back();
    inKey_ = false;
  }

  // "[a.b.c]" or "[[a.b]]": the keys below sit one level under its last part.
  void Header() {
    size_t parts = 1;
    ++at_;
    if (at_ < text_.size() && text_[at_] == '[') {
      ++parts;  // an element of an array of tables
      ++at_;
    }
    while (at_ < text_.size() && text_[at_] != ']' && text_[at_] != '\n') {
      const char c = text_[at_];
      if (c == '"' || c == '\'') {
        SkipString(c);
        continue;
      }
      if (c == '.') Need(++parts, "a table header");
      ++at_;
    }
    base_ = parts;
    container_ = base_;
    lineStart_ = false;
    while (at_ < text_.size() && text_[at_] == ']') ++at_;
    --at_;  // the caller steps over the last character taken
  }

  void SkipComment() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  // A string of any of the four kinds; the scan goes on after its closing quote (or at the end of the
  // line for a single-line string left open, which the parser refuses).
  void SkipString(char quote) {
    const bool multi = text_.substr(at_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
    at_ += multi ? 3 : 1;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\' && quote == '"') {
        at_ += 2;
        continue;
      }
      if (c == '\n') {
        if (!multi) return;
        ++line_;
      }
      if (c == quote && (!multi || text_.substr(at_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''"))) {
        at_ += multi ? 3 : 1;
        return;
      }
      ++at_;
    }
  }

  std::string_view text_;
  size_t max_;
  size_t at_ = 0;
  size_t line_ = 1;
  size_t base_ = 0;       // depth of the current table's keys
  size_t container_ = 0;  // depth of the table the current key belongs to
  size_t keyParts_ = 1;
  size_t value_ = 0;  // depth the current value sits at
  bool inKey_ = true;
  bool lineStart_ = true;
  std::vector<Frame> frames_;
  std::optional<TomlTooDeep> problem_;
};

}  // namespace

std::optional<TomlTooDeep> CheckTomlBounds(std::string_view text, size_t maxBytes, size_t maxDepth) {
  if (text.size() > maxBytes) {
    return TomlTooDeep{1, "the file holds " + std::to_string(text.size()) + " bytes, more than the " +
                              std::to_string(maxBytes) + " a data file may hold"};
  }
  return DepthScan(text, maxDepth).Run();
}

}  // namespace scene
