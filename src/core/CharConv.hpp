#pragma once
// Number text for every target: the same digits from every C++ library.
//
// FromChars and ToChars behave as std::from_chars and std::to_chars (the same results, errors and
// digits); integers go to the standard library, floating point to fmt's shortest-digit algorithm (its
// digits written here once) and printf-style precision, and fast_float (exact decimal parsing), which
// every target has.
// BitCast is std::bit_cast for the libraries that lack it.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace core {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
std::from_chars_result FromChars(const char* first, const char* last, Int& value, int base = 10) {
  return std::from_chars(first, last, value, base);
}

// The fewest decimal digits that read back as a finite value: significand × 10^exponent, the
// significand without trailing zeros (0, exponent 0, for zero). The sign is apart (set for -0 too).
struct ShortestDecimal {
  uint64_t significand = 0;
  int exponent = 0;
  bool negative = false;
};
ShortestDecimal ShortestDecimalOf(double value);
ShortestDecimal ShortestDecimalOf(float value);

// The shortest text that reads back as the value: fixed or exponent form, whichever is shorter.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// The shortest digits in the given form (fixed, scientific, or general: plain as above).
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
// As printf's %.*f, %.*e and %.*g.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);
template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
std::to_chars_result ToChars(char* first, char* last, Int value, int base = 10) {
  return std::to_chars(first, last, value, base);
}

}  // namespace core
