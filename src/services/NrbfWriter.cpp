/*
 * Serializes values low byte first into one vector whose size is the capacity, while a separate
 * length, moved only by Append, marks where the written part ends.
 */
#include "services/NrbfWriter.hpp"
#include "core/CharConv.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace nrbf {
namespace {

constexpr size_t kInitialCapacity = 256;

template <class T>
void StoreLittleEndian(T value, uint8_t* out) {
  using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  const auto bits = core::BitCast<Bits>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

void Writer::Int32(int32_t value) {
  uint8_t bytes[4];
  StoreLittleEndian(value, bytes);
  Append(bytes, sizeof bytes);
}

void Writer::Single(float value) {
  uint8_t bytes[4];
  StoreLittleEndian(value, bytes);
  Append(bytes, sizeof bytes);
}

void Writer::Double(double value) {
  uint8_t bytes[8];
  StoreLittleEndian(value, bytes);
  Append(bytes, sizeof bytes);
}

void Writer::String(std::string_view text) {
  if (text.size() > 0x7FFFFFFFu)
    throw std::length_error("a length-prefixed string holds at most 2^31 - 1 bytes");
  auto length = static_cast<uint32_t>(text.size());
  do {
    const auto low = static_cast<uint8_t>(length & 0x7F);
    length >>= 7;
    // 300 goes out as AC 02: the low seven bits with the continuation bit, then 2. An empty text
    // still writes one zero byte.
    Byte(length != 0 ? static_cast<uint8_t>(low | 0x80) : low);
  } while (length != 0);
  Append(text.data(), text.size());
}

void Writer::Append(const void* bytes, size_t count) {
  const size_t end = length_ + count;
  if (end > buffer_.size()) {
    // A 1000-byte first write makes the buffer exactly 1000 bytes; resize zero-fills the new tail.
    buffer_.resize(std::max({end, kInitialCapacity, buffer_.size() * 2}));
  }
  // An empty view may hold a null pointer, which memcpy must not receive even for zero bytes.
  if (count != 0) std::memcpy(buffer_.data() + length_, bytes, count);
  length_ = end;
}

}  // namespace nrbf
