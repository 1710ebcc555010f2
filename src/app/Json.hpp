#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Shortest decimal text that reads back as the same value ("0.1", "2.675", "500000000000", "1e+25");
// plain decimals from 1e-6 to 1e21, exponent form beyond; "null" when not finite (JSON has none).
std::string ShortestText(double value);
std::string ShortestText(float value);

// A small streaming JSON writer with two-space indentation. Keys and values are written in call order,
// so the output is as deterministic as the calls.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Names the next value inside an object.
  JsonWriter& Key(std::string_view key);

  void Value(double value);
  void Value(float value);
  void Value(int64_t value);
  void Value(int32_t value) { Value(static_cast<int64_t>(value)); }
  void Value(uint64_t value);
  void Value(bool value);
  void Value(std::string_view text);
  void Value(const char* text) { Value(std::string_view(text)); }
  void Null();

  // The document so far, ending in a newline once the outermost value is closed.
  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  void Raw(std::string_view text);
  void Newline();

  struct Level {
    bool isObject;
    bool empty = true;
  };
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// A JSON string literal of the text, quotes included (UTF-8 kept, control characters escaped).
std::string JsonQuote(std::string_view text);

}  // namespace app
