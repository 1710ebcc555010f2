#include "app/Json.hpp"
#include "core/CharConv.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace app {

namespace {

// The shortest digits that read back as the value, laid out as plain decimals for everyday magnitudes
// (money reads 500000000000, not 5e+11) and in exponent form beyond them.
template <class T>
std::string Shortest(T value) {
  if (!std::isfinite(value)) return "null";
  const T magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= T(1e-6) && magnitude < T(1e21));
  char buffer[400];
  auto [end, ec] = plain ? core::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                         : core::ToChars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) throw std::runtime_error("number does not fit its text buffer");
  return std::string(buffer, end);
}

}  // namespace

std::string ShortestText(double value) {
  return Shortest(value);
}
std::string ShortestText(float value) {
  return Shortest(value);
}

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::Newline() {
  out_ += '\n';
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (levels_.back().isObject) throw std::logic_error("JsonWriter: a value inside an object needs a key");
  if (!levels_.back().empty) out_ += ',';
  levels_.back().empty = false;
  Newline();
}

void JsonWriter::Raw(std::string_view text) {
  BeforeValue();
  out_ += text;
  if (levels_.empty()) out_ += '\n';
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  if (levels_.empty() || !levels_.back().isObject || afterKey_)
    throw std::logic_error("JsonWriter: a key belongs directly inside an object");
  if (!levels_.back().empty) out_ += ',';
  levels_.back().empty = false;
  Newline();
  out_ += JsonQuote(key);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  levels_.push_back({true});
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({false});
}

void JsonWriter::EndObject() {
  if (levels_.empty() || !levels_.back().isObject || afterKey_)
    throw std::logic_error("JsonWriter: no object to close");
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) Newline();
  out_ += '}';
  if (levels_.empty()) out_ += '\n';
}

void JsonWriter::EndArray() {
  if (levels_.empty() || levels_.back().isObject) throw std::logic_error("JsonWriter: no array to close");
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) Newline();
  out_ += ']';
  if (levels_.empty()) out_ += '\n';
}

void JsonWriter::Value(double value) {
  Raw(ShortestText(value));
}
void JsonWriter::Value(float value) {
  Raw(ShortestText(value));
}
void JsonWriter::Value(int64_t value) {
  Raw(std::to_string(value));
}
void JsonWriter::Value(uint64_t value) {
  Raw(std::to_string(value));
}
void JsonWriter::Value(bool value) {
  Raw(value ? "true" : "false");
}
void JsonWriter::Value(std::string_view text) {
  Raw(JsonQuote(text));
}
void JsonWriter::Null() {
  Raw("null");
}

}  // namespace app
