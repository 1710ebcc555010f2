/*
 * Turns the named hex fields of the golden stream into bytes and finds where a field begins. Bytes
 * copies the field table, puts the replacements in and joins the parsed fields in table order.
 * OffsetOf and RecordStarts measure the unchanged table, so their offsets do not fit a stream in
 * which an earlier field was replaced by one of another length.
 */
#include "services/GoldenSaveStream.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace golden {

std::vector<uint8_t> ParseHex(const std::string& hex) {
  std::vector<uint8_t> out;
  std::string digits;
  for (char c : hex) {
    // Whitespace is skipped wherever it stands, so the table can group values with double spaces.
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    digits += c;
    if (digits.size() == 2) {
      out.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  EXPECT_TRUE(digits.empty()) << "odd number of hex digits in: " << hex;
  return out;
}

std::vector<uint8_t> Bytes(const std::vector<Field>& replacements) {
  std::vector<Field> fields = Fields();
  for (const Field& replacement : replacements) {
    bool found = false;
    for (Field& field : fields) {
      if (field.name == replacement.name) {
        field.hex = replacement.hex;
        found = true;
      }
    }
    EXPECT_TRUE(found) << "no field " << replacement.name;
  }
  std::vector<uint8_t> out;
  for (const Field& field : fields) {
    const auto bytes = ParseHex(field.hex);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

size_t OffsetOf(const std::string& name) {
  size_t offset = 0;
  for (const Field& field : Fields()) {
    if (field.name == name) return offset;
    offset += ParseHex(field.hex).size();
  }
  ADD_FAILURE() << "no field " << name;
  return offset;
}

std::vector<size_t> RecordStarts() {
  std::vector<size_t> starts;
  // These are the first fields of each record, in stream order, which keeps the offsets ascending.
  for (const char* name :
       {"header.type", "library.type", "class.type", "quest.type", "addon.type", "super.type", "end"})
    starts.push_back(OffsetOf(name));
  return starts;
}

}  // namespace golden
