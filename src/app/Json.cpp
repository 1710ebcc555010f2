#include "app/Json.hpp"
#include "core/CharConv.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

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

// Reads a number's text exactly (no locale).
double ReadNumber(const std::string& text) {
  double value = 0;
  core::FromChars(text.data(), text.data() + text.size(), value);
  return value;
}

// nlohmann-json writes a double's digits with Grisu2: they read back as the same double but are not
// always the shortest (3679.7289517058 comes out as 3679.7289517057998). So every number it wrote with
// a point or an exponent is read back (exactly the stored double) and written again by ShortestText.
// Integers it writes as they are.
std::string WithShortestNumbers(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {  // a string: copied to its closing quote, escapes included
      const size_t start = i++;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      out.append(text, start, ++i - start);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const size_t start = i;
      while (i < text.size() && std::string_view("+-.eE0123456789").find(text[i]) != std::string_view::npos) ++i;
      const std::string number = text.substr(start, i - start);
      out += number.find_first_of(".eE") == std::string::npos ? number : Shortest(ReadNumber(number));
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string ShortestText(double value) {
  return Shortest(value);
}
std::string ShortestText(float value) {
  return Shortest(value);
}

struct JsonWriter::Document {
  nlohmann::ordered_json root;
  bool started = false;
  std::vector<nlohmann::ordered_json*> open;  // the containers being filled, outermost first
  std::optional<std::string> key;

  // Places a value where the next one goes; a container stays open for what follows.
  void Add(nlohmann::ordered_json value) {
    const bool container = value.is_structured();
    nlohmann::ordered_json* slot = nullptr;
    if (open.empty()) {
      if (started) throw std::logic_error("JsonWriter: the document already has its value");
      started = true;
      root = std::move(value);
      slot = &root;
    } else if (open.back()->is_object()) {
      if (!key) throw std::logic_error("JsonWriter: a value inside an object needs a key");
      slot = &(*open.back())[*key];
      *slot = std::move(value);
      key.reset();
    } else {
      open.back()->push_back(std::move(value));
      slot = &open.back()->back();
    }
    if (container) open.push_back(slot);
  }
};

JsonWriter::JsonWriter() : doc_(std::make_unique<Document>()) {}
JsonWriter::~JsonWriter() = default;

JsonWriter& JsonWriter::Key(std::string_view key) {
  if (doc_->open.empty() || !doc_->open.back()->is_object() || doc_->key)
    throw std::logic_error("JsonWriter: a key belongs directly inside an object");
  doc_->key = std::string(key);
  return *this;
}

void JsonWriter::BeginObject() {
  doc_->Add(nlohmann::ordered_json::object());
}
void JsonWriter::BeginArray() {
  doc_->Add(nlohmann::ordered_json::array());
}

void JsonWriter::EndObject() {
  if (doc_->open.empty() || !doc_->open.back()->is_object() || doc_->key)
    throw std::logic_error("JsonWriter: no object to close");
  doc_->open.pop_back();
}

void JsonWriter::EndArray() {
  if (doc_->open.empty() || !doc_->open.back()->is_array()) throw std::logic_error("JsonWriter: no array to close");
  doc_->open.pop_back();
}

void JsonWriter::Value(double value) {
  if (std::isfinite(value))
    doc_->Add(value);
  else
    doc_->Add(nullptr);
}
// The double nearest the float's shortest text, whose own shortest text is that same text.
void JsonWriter::Value(float value) {
  if (std::isfinite(value))
    doc_->Add(ReadNumber(Shortest(value)));
  else
    doc_->Add(nullptr);
}
void JsonWriter::Value(int64_t value) {
  doc_->Add(value);
}
void JsonWriter::Value(uint64_t value) {
  doc_->Add(value);
}
void JsonWriter::Value(bool value) {
  doc_->Add(value);
}
void JsonWriter::Value(std::string_view text) {
  doc_->Add(std::string(text));
}
void JsonWriter::Null() {
  doc_->Add(nullptr);
}

const std::string& JsonWriter::Text() const {
  text_.clear();
  if (!doc_->started) return text_;
  text_ = WithShortestNumbers(doc_->root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  if (doc_->open.empty()) text_ += '\n';
  return text_;
}

}  // namespace app
