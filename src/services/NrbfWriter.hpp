#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "services/Nrbf.hpp"

namespace nrbf {

// Writes the little-endian values of the format into a growing memory buffer that starts at 256
// bytes and doubles when a write does not fit (or grows to the write's end when doubling is too
// little). The result is the whole buffer: the bytes written, then zeros up to its capacity.
class Writer {
 public:
  void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
  void Binary(BinaryType type) { Byte(static_cast<uint8_t>(type)); }
  void Primitive(PrimitiveType type) { Byte(static_cast<uint8_t>(type)); }
  void Byte(uint8_t value) { Append(&value, 1); }
  void Int32(int32_t value);
  void Single(float value);
  void Double(double value);
  // UTF-8 bytes after their count as a 7-bit variable-length number.
  void String(std::string_view text);

  size_t Length() const { return length_; }
  std::vector<uint8_t> TakeBuffer() && { return std::move(buffer_); }

 private:
  void Append(const void* bytes, size_t count);
  std::vector<uint8_t> buffer_;  // sized to the capacity, zero beyond length_
  size_t length_ = 0;
};

}  // namespace nrbf
