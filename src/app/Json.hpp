#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

// Shortest decimal text that reads back as the same value ("0.1", "2.675", "500000000000", "1e+25");
// plain decimals from 1e-6 to 1e21, exponent form beyond; "null" when not finite (JSON has none).
std::string ShortestText(double value);
std::string ShortestText(float value);

// Builds a JSON document call by call and writes it with two-space indentation. Keys keep the order of
// the calls, so the output is as deterministic as the calls. nlohmann-json holds and writes the
// document; numbers are written in their shortest text (ShortestText) and a float as its own shortest
// text, not as the double it widens to.
class JsonWriter {
 public:
  JsonWriter();
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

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
  void Value(std::string_view text);  // UTF-8; a byte that is not UTF-8 is written as U+FFFD
  void Value(const char* text) { Value(std::string_view(text)); }
  void Null();

  // The document so far, ending in a newline once the outermost value is closed.
  const std::string& Text() const;

 private:
  struct Document;
  std::unique_ptr<Document> doc_;
  mutable std::string text_;
};

}  // namespace app
