/*
 * Turns JSON text into a tree of values that a test reads back by key, index and kind. Parsing is
 * recursive descent over one shared byte position: each step starts where the one before stopped,
 * and the first character of a value decides which step reads it. Arrays and objects call back
 * into the same value step for their contents. The result owns its data, and the typed readers
 * share one check that throws when the value is of another kind.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace e2e {

// A parsed JSON value, enough to read the game's summaries and tool output in tests. Lookups of a
// missing key or a value of another kind throw, naming what was asked for, so a failing test says why.
class Json {
 public:
  using Object = std::map<std::string, Json, std::less<>>;
  using Array = std::vector<Json>;

  // The text has to live only for this call, since strings are copied out of it. Trailing space is
  // allowed, but "1 2" fails at byte 2.
  static Json Parse(std::string_view text) {
    Parser parser{text};
    Json value = parser.Value();
    parser.SkipSpace();
    if (parser.at != text.size()) parser.Fail("text after the value");
    return value;
  }

  // Returns a reference into this value, so the outer Json must outlive it.
  const Json& operator[](std::string_view key) const {
    const Object& object = As<Object>("an object");
    auto it = object.find(key);
    if (it == object.end()) throw std::out_of_range("no key \"" + std::string(key) + "\"");
    return it->second;
  }
  const Json& operator[](size_t index) const { return As<Array>("an array").at(index); }
  // Gives false for a value that is not an object, where the lookup by key would throw. A key
  // whose value is null counts as present.
  bool Has(std::string_view key) const {
    const auto* object = std::get_if<Object>(&value_);
    return object != nullptr && object->find(key) != object->end();
  }
  // A key's number, or `fallback` when the key is missing (counters the game has not counted yet).
  double NumberOr(std::string_view key, double fallback) const { return Has(key) ? (*this)[key].Number() : fallback; }

  double Number() const { return As<double>("a number"); }
  // Drops the fraction towards zero, so 2.9 gives 2. Numbers are held as doubles, exact for whole
  // values up to 2^53.
  int64_t Whole() const { return static_cast<int64_t>(Number()); }
  const std::string& Text() const { return As<std::string>("a text"); }
  bool Bool() const { return As<bool>("a bool"); }
  const Array& Items() const { return As<Array>("an array"); }
  // The map is sorted, so members come in key order and not in the order of the text.
  const Object& Members() const { return As<Object>("an object"); }
  // Whether an array holds this text.
  bool Contains(std::string_view text) const {
    // Items of other kinds are passed over, but a value that is not an array throws.
    for (const Json& item : Items())
      if (const auto* s = std::get_if<std::string>(&item.value_); s != nullptr && *s == text) return true;
    return false;
  }

 private:
  template <class T>
  const T& As(const char* kind) const {
    if (const T* v = std::get_if<T>(&value_)) return *v;
    throw std::logic_error(std::string("the JSON value is not ") + kind);
  }

  struct Parser {
    std::string_view text;
    size_t at = 0;

    [[noreturn]] void Fail(const char* what) const {
      throw std::runtime_error(std::string("bad JSON at byte ") + std::to_string(at) + ": " + what);
    }
    void SkipSpace() {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    }
    // Skips space first and consumes the character only on a match; otherwise the caller can try
    // another one.
    bool Take(char c) {
      SkipSpace();
      if (at < text.size() && text[at] == c) return ++at, true;
      return false;
    }
    bool TakeWord(std::string_view word) {
      if (text.substr(at, word.size()) != word) return false;
      at += word.size();
      return true;
    }
    // The container and string steps expect the position on their opening character, which is why
    // it is looked at here but not consumed.
    Json Value() {
      SkipSpace();
      if (at >= text.size()) Fail("missing value");
      Json out;
      char c = text[at];
      if (c == '{') out.value_ = ObjectValue();
      else if (c == '[') out.value_ = ArrayValue();
      else if (c == '"') out.value_ = String();
      else if (TakeWord("true")) out.value_ = true;
      else if (TakeWord("false")) out.value_ = false;
      else if (TakeWord("null")) out.value_ = nullptr;
      else out.value_ = NumberValue();
      return out;
    }
    Object ObjectValue() {
      Object object;
      ++at;
      // The empty case needs its own test, because the loop below reads at least one member. For
      // the same reason a comma before the closing brace is an error.
      if (Take('}')) return object;
      do {
        SkipSpace();
        std::string key = String();
        if (!Take(':')) Fail("expected ':'");
        // A repeated key overwrites the earlier one: {"a":1,"a":2} gives 2.
        object[key] = Value();
      } while (Take(','));
      if (!Take('}')) Fail("expected '}'");
      return object;
    }
    Array ArrayValue() {
      Array array;
      ++at;
      if (Take(']')) return array;
      do array.push_back(Value());
      while (Take(','));
      if (!Take(']')) Fail("expected ']'");
      return array;
    }
    double NumberValue() {
      size_t used = 0;
      double value = 0;
      try {
        // The copy is cut to 40 characters so that a number does not copy the whole rest of the
        // text. For "12.5," used becomes 4 and the comma is left for the caller. A number out of
        // range throws too and ends in Fail.
        value = std::stod(std::string(text.substr(at, 40)), &used);
      } catch (const std::exception&) {
        Fail("expected a value");
      }
      at += used;
      return value;
    }
    std::string String() {
      if (at >= text.size() || text[at] != '"') Fail("expected a string");
      std::string out;
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] != '\\') {
          out += text[at];
          continue;
        }
        if (++at >= text.size()) Fail("cut escape");
        switch (text[at]) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          // The position is on the u, so the digits start one further. Adding 4 leaves it on the
          // last digit, and the loop's own step moves past it.
          case 'u': out += Utf8(std::stoul(std::string(text.substr(at + 1, 4)), nullptr, 16)), at += 4; break;
          default: out += text[at];  // " \ /
        }
      }
      if (at >= text.size()) Fail("unterminated string");
      ++at;
      return out;
    }
    static std::string Utf8(unsigned long code) {
      std::string out;
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        // Four hex digits reach at most 0xFFFF, which fits in three bytes: 0xB808 becomes EB A0
        // 88.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      return out;
    }
  };

  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value_;
};

}  // namespace e2e
