/*
 * Decodes typed little-endian values from a byte span, with each read going through Take, which
 * checks the remaining count before it moves the shared offset. A Take that does not fit throws
 * and leaves the offset where it was. Pointers and string views handed out alias the input, so the
 * bytes must outlive them.
 */
#include "services/NrbfCursor.hpp"

#include <bit>

#include "core/PrintableText.hpp"
#include "core/CharConv.hpp"

namespace nrbf {
namespace {

template <class T>
T LoadLittleEndian(const uint8_t* in) {
  using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
  Bits bits = 0;
  // Widening before the shift keeps the high bytes, and the result does not depend on the host's
  // byte order.
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(in[i]) << (8 * i);
  return core::BitCast<T>(bits);
}

}  // namespace

// A refusal quotes names read from the stream, and it goes to stderr.
void Cursor::RefuseAt(size_t offset, const std::string& message) {
  throw Refusal("byte " + std::to_string(offset) + ": " + core::PrintableText(message));
}

const uint8_t* Cursor::Take(size_t count, std::string_view what) {
  // Comparing with the remainder, not adding to the offset, cannot overflow for a huge count.
  if (count > Remaining()) {
    Refuse("the stream ends inside " + std::string(what) + " (" + std::to_string(count) + " bytes needed, " +
           std::to_string(Remaining()) + " left)");
  }
  const uint8_t* at = bytes_.data() + offset_;
  offset_ += count;
  return at;
}

uint8_t Cursor::Byte(std::string_view what) {
  return *Take(1, what);
}
int32_t Cursor::Int32(std::string_view what) {
  return LoadLittleEndian<int32_t>(Take(4, what));
}
float Cursor::Single(std::string_view what) {
  return LoadLittleEndian<float>(Take(4, what));
}
double Cursor::Double(std::string_view what) {
  return LoadLittleEndian<double>(Take(8, what));
}
void Cursor::Skip(size_t count, std::string_view what) {
  Take(count, what);
}

std::string_view Cursor::String(std::string_view what) {
  const size_t start = offset_;
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    const uint8_t part = Byte(what);
    // The fifth byte supplies bits 28 to 30, so a larger value would pass the limit or announce a
    // sixth byte. This test also bounds the loop.
    if (i == 4 && part > 0x07) RefuseAt(start, "the length of " + std::string(what) + " exceeds 2^31 - 1");
    length |= static_cast<uint32_t>(part & 0x7F) << (7 * i);
    if ((part & 0x80) == 0) break;
  }
  const uint8_t* text = Take(length, what);
  return {reinterpret_cast<const char*>(text), length};
}

}  // namespace nrbf
