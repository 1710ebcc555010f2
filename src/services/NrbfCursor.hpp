#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nrbf {

// A stream that cannot be accepted, with the reason.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the little-endian values of the format from a byte span. Every read checks the bytes that
// remain first and throws Refusal, naming what it was reading and where, instead of reading past
// the end.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }

  uint8_t Byte(std::string_view what);
  int32_t Int32(std::string_view what);
  float Single(std::string_view what);
  double Double(std::string_view what);
  // A length-prefixed string: a 7-bit variable-length count of 1 to 5 bytes (at most 2^31 - 1), then
  // that many bytes. The view points into the span.
  std::string_view String(std::string_view what);
  void Skip(size_t count, std::string_view what);

  // Throws Refusal with the message prefixed by the offset given (default: the current one).
  [[noreturn]] void Refuse(const std::string& message) const { RefuseAt(offset_, message); }
  [[noreturn]] static void RefuseAt(size_t offset, const std::string& message);

 private:
  const uint8_t* Take(size_t count, std::string_view what);
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

}  // namespace nrbf
