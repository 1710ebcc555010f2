/*
 * Parses JSON text into a tree of values that tests can index by key. JsonReader goes through the
 * text once by recursive descent: Value looks at the next character, picks the kind and calls
 * itself for members and elements. Its helpers share one position, at_, and move it past what they
 * accept. A false from any of them travels up to Read, which then returns no value and drops the
 * partly filled tree.
 */
#pragma once
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aptest {

// A strict reader of JSON text for tests: the whole text must be one well-formed value. Strings keep
// their escapes undecoded (the tests compare plain keys only).
struct Json {
  // Tells which of the members below carries the value; the others keep their defaults.
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  double number = 0;
  bool boolean = false;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& key) const {
    // A missing key gives this shared Null value, so chained lookups such as end, then seconds,
    // need no checks. It also reads as number 0, so use Has or kind to tell absent from zero.
    static const Json kNone;
    auto it = fields.find(key);
    return it == fields.end() ? kNone : it->second;
  }
  bool Has(const std::string& key) const { return fields.count(key) > 0; }
};

class JsonReader {
 public:
  // The value, or none when the text is not exactly one well-formed JSON value.
  static std::optional<Json> Read(std::string_view text) {
    JsonReader reader(text);
    Json value;
    if (!reader.Value(value)) return std::nullopt;
    reader.Space();
    // Anything but white space after the value makes the whole text invalid, for example "1 2".
    if (reader.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : s_(text) {}

  void Space() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    // Does not skip spaces itself; Value has already done so and made sure at_ is inside the text.
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      if (static_cast<unsigned char>(s_[at_]) < 0x20) return false;
      // A backslash is copied and the character after it is taken unseen below, so an escaped
      // quote does not end the string.
      if (s_[at_] == '\\') out += s_[at_++];
      if (at_ >= s_.size()) return false;
      out += s_[at_++];
    }
    // False when the text ran out before the closing quote; otherwise steps past it.
    return at_++ < s_.size();
  }
  bool Value(Json& v) {
    Space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') {
      v.kind = Json::Kind::Object;
      ++at_;
      // The empty object is settled here because the loop insists on a key. That also refuses a
      // trailing comma, as in {"a":1,}.
      if (Take('}')) return true;
      do {
        std::string key;
        Json item;
        if (!String(key) || !Take(':') || !Value(item)) return false;
        // A repeated key keeps its last value.
        v.fields[key] = std::move(item);
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      v.kind = Json::Kind::Array;
      ++at_;
      if (Take(']')) return true;
      do {
        v.items.emplace_back();
        if (!Value(v.items.back())) return false;
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      v.kind = Json::Kind::String;
      return String(v.text);
    }
    if (Word("true") || Word("false")) {
      v.kind = Json::Kind::Bool;
      // Both words end in e, so the letter before it decides: u in true, s in false.
      v.boolean = s_[at_ - 1] == 'e' && s_[at_ - 2] == 'u';
      return true;
    }
    // The kind needs no setting, since every caller passes a fresh Json, which starts as Null.
    if (Word("null")) return true;
    v.kind = Json::Kind::Number;
    // Stops at the first character that cannot belong to the number, such as a comma or bracket,
    // and at_ resumes there.
    auto [end, ec] = std::from_chars(s_.data() + at_, s_.data() + s_.size(), v.number);
    if (ec != std::errc() || end == s_.data() + at_) return false;
    at_ = static_cast<size_t>(end - s_.data());
    return true;
  }

  std::string_view s_;
  size_t at_ = 0;
};

}  // namespace aptest
