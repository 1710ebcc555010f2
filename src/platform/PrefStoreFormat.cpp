// The preference store's file format:
//   orbalune-prefs <TAB> 1 <TAB> <number of entries>
//   <key> <TAB> int|float|text <TAB> <value>          one line per entry, keys in order
//   checksum <TAB> <FNV-1a 64 of every byte before this line, 16 hex digits>
// Every line ends with a newline, so a file cut anywhere fails the checksum or the last line end.
// Keys and texts escape backslash, tab, newline and the other control bytes (\\ \t \n \r \xHH); every
// other byte is kept as it is, UTF-8 included. A float is its 32 bits in hex, so every value comes back
// bit for bit.
#include <bit>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/PrefStore.hpp"
#include "core/CharConv.hpp"
#include "core/Fnv1a.hpp"

namespace eng {
namespace {

using ValueMap = std::map<std::string, PrefStore::Value, std::less<>>;

constexpr std::string_view kMagic = "orbalune-prefs";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kChecksumName = "checksum";
// Serialize picks a name by the variant's index and ParseValue compares against positions 0, 1 and
// 2, so a new or reordered alternative of Value needs all three places changed together.
constexpr std::string_view kTypeNames[] = {"int", "float", "text"};  // in the order of PrefStore::Value

// Zero-padded lowercase hex: `digits` is a minimum width, so Hex(10, 2) gives "0a". The buffer
// fits the 16 digits of a full 64-bit value and the terminator.
std::string Hex(uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

// The result holds no raw tab or newline, which is what lets Parse split lines and fields before
// it unescapes anything. The error messages use it too, so that damaged bytes cannot break their
// single line.
std::string Escape(std::string_view raw) {
  std::string out;
  for (char c : raw) {
    // Where char is signed, UTF-8 bytes are negative and would pass the `< 0x20` test below; the
    // unsigned copy keeps them out of the \x branch.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x" + Hex(byte, 2);
        } else {
          out += c;
        }
    }
  }
  return out;
}

template <typename Number>
std::optional<Number> ParseExact(std::string_view text, int base = 10) {
  Number value{};
  const auto result = core::FromChars(text.data(), text.data() + text.size(), value, base);
  // The number must fill the whole text: "12x" stops early and is refused, as is a value out of
  // Number's range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A lone backslash at the end has nothing to escape.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // Both digits must be there: in "\x4" i is 1 and i + 2 equals the size 3, so it is
        // refused; "\x41" has size 4 and passes.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto byte = ParseExact<uint8_t>(text.substr(i + 1, 2), 16);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Gives at least one part and keeps empty ones, so a key with an empty text still splits into
// three fields. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string ValueText(const PrefStore::Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return Hex(core::BitCast<uint32_t>(*f), 8);
  return Escape(std::get<std::string>(value));
}

std::optional<PrefStore::Value> ParseValue(std::string_view type, std::string_view text) {
  if (type == kTypeNames[0]) {
    if (auto i = ParseExact<int32_t>(text)) return PrefStore::Value(*i);
  } else if (type == kTypeNames[1]) {
    // Serialize writes 8 digits for a float (1.0f is "3f800000"), so a shorter number is refused
    // even though it would parse.
    if (text.size() != 8) return std::nullopt;
    if (auto bits = ParseExact<uint32_t>(text, 16)) return PrefStore::Value(core::BitCast<float>(*bits));
  } else if (type == kTypeNames[2]) {
    if (auto s = Unescape(text)) return PrefStore::Value(std::move(*s));
  }
  return std::nullopt;
}

std::string LineError(size_t index, std::string_view what) {
  return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

}  // namespace

std::string PrefStore::Serialize(const ValueMap& values) {
  std::string text =
      std::string(kMagic) + "\t" + std::string(kVersion) + "\t" + std::to_string(values.size()) + "\n";
  for (const auto& [key, value] : values) {
    text += Escape(key) + "\t" + std::string(kTypeNames[value.index()]) + "\t" + ValueText(value) + "\n";
  }
  text += std::string(kChecksumName) + "\t" + Hex(core::Fnv1a64(text), 16) + "\n";
  return text;
}

std::variant<ValueMap, std::string> PrefStore::Parse(std::string_view text) {
  if (text.empty()) return "the file is empty";
  if (text.back() != '\n') return "the file is cut short (its last line has no end)";
  // The final newline is left off, since Split would otherwise add an empty line after the
  // checksum.
  std::vector<std::string_view> lines = Split(text.substr(0, text.size() - 1), '\n');

  const std::vector<std::string_view> header = Split(lines.front(), '\t');
  if (header.size() != 3 || header[0] != kMagic)
    return "it is not a preference store file (unknown first line)";
  if (header[1] != kVersion) return "its format version " + Escape(header[1]) + " is not known to this build";
  if (lines.size() < 2) return "the file is cut short (no checksum line)";

  // Start of the checksum line: in a 100-byte file with a 25-byte last line it is 100 - 25 - 1 =
  // 74, so bytes 0 to 73 are hashed, the newline before that line included.
  const size_t checksumAt = text.size() - lines.back().size() - 1;
  const std::string expected =
      std::string(kChecksumName) + "\t" + Hex(core::Fnv1a64(text.substr(0, checksumAt)), 16);
  if (lines.back() != expected) return "the checksum does not match (the file was cut short or changed)";

  const auto count = ParseExact<size_t>(header[2]);
  // All lines but the header and the checksum are entries: 5 lines must be counted as 3. The size
  // check above keeps the subtraction from wrapping.
  if (!count || *count != lines.size() - 2) {
    return "the header counts " + Escape(header[2]) + " entries but the file holds " +
           std::to_string(lines.size() - 2);
  }
  ValueMap values;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '\t');
    if (fields.size() != 3) return LineError(i, "expected a key, a type and a value separated by tabs");
    std::optional<std::string> key = Unescape(fields[0]);
    if (!key) return LineError(i, "the key has a broken escape");
    std::optional<Value> value = ParseValue(fields[1], fields[2]);
    if (!value) {
      return LineError(i, "\"" + Escape(fields[2]) + "\" is not a value of type \"" + Escape(fields[1]) +
                              "\" for the key \"" + Escape(*key) + "\"");
    }
    // Keys are compared unescaped, so "a" and "\x61" count as the same key.
    if (!values.try_emplace(std::move(*key), std::move(*value)).second) {  // leaves the key on failure
      return LineError(i, "the key \"" + Escape(*key) + "\" appears twice");
    }
  }
  return values;
}

}  // namespace eng
