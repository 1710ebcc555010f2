/*
 * Turns float and double into text and back, reporting through the standard's to_chars and
 * from_chars result types. Without a precision, Shortest splits the value into a sign, an integer
 * significand and a power of ten, then has Fixed or Scientific lay the digits out. With a
 * precision, fmt formats the number and Put copies it. Reading goes through Parse, which adds
 * range checks to fast_float. Written text has no terminating null, so callers must use the
 * returned pointer as its end.
 */
#include "core/CharConv.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace core {
namespace {

// Checks the room before copying, so text that does not fit leaves the buffer untouched.
std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::copy(text.begin(), text.end(), first);
  return {first + text.size(), std::errc()};
}

// Writes the digits of `value` into [first, last): their count, or 0 when they do not fit.
size_t PutDigits(char* first, char* last, uint64_t value) {
  // The largest uint64 has 20 digits, so the 20-byte buffers used for significands always suffice.
  // Zero counts as one digit.
  const auto r = std::to_chars(first, last, value);
  return r.ec == std::errc() ? static_cast<size_t>(r.ptr - first) : 0;
}

// The shortest digits as the scientific form writes them: "d[.ddd]e±xx".
std::to_chars_result Scientific(char* first, char* last, const ShortestDecimal& d) {
  char digits[20];
  const size_t n = PutDigits(digits, digits + sizeof digits, d.significand);
  // Moves the point behind the first digit: 1234 with exponent -2 (12.34) has n = 4, so -2 + 4 - 1
  // = 1 and the text is 1.234e+01.
  const int exponent = d.significand == 0 ? 0 : d.exponent + static_cast<int>(n) - 1;
  char x[8];
  const size_t xn = PutDigits(x, x + sizeof x, static_cast<uint64_t>(exponent < 0 ? -exponent : exponent));
  // Sign, digits, a point if more than one digit follows the rule above, 'e' with its sign, and at
  // least two exponent digits: 1.234e+01 needs 4 + 1 + 2 + 2 = 9.
  const size_t size = (d.negative ? 1 : 0) + n + (n > 1 ? 1 : 0) + 2 + std::max<size_t>(xn, 2);
  if (static_cast<size_t>(last - first) < size) return {last, std::errc::value_too_large};
  char* out = first;
  if (d.negative) *out++ = '-';
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + n, out);
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  if (xn < 2) *out++ = '0';
  return {std::copy(x, x + xn, out), std::errc()};
}

// The fixed form of the shortest digits: "ddd", "d.ddd" or "0.000ddd". Past its shortest digits (a
// positive exponent) it writes the value's exact integer digits, as the standard's does.
template <class Real>
std::to_chars_result Fixed(char* first, char* last, const ShortestDecimal& d, Real value) {
  char digits[20];
  const size_t n = PutDigits(digits, digits + sizeof digits, d.significand);
  char* out = first;
  // Captures `out` by reference, so the room is measured from behind a minus sign already written.
  // A later failure can therefore leave that sign in the buffer.
  const auto room = [&](size_t size) { return static_cast<size_t>(last - out) >= size; };
  if (d.negative) {
    if (!room(1)) return {last, std::errc::value_too_large};
    *out++ = '-';
  }
  // Padding with zeros would give the wrong integer: the float 1073741824 has shortest digits
  // 10737418 with exponent 2, which would read 1073741800. The exact digits come from the value
  // itself.
  if (d.exponent > 0) {
    // Below 2^63 the value is an integer that uint64 holds exactly; beyond, fmt writes its digits.
    const Real magnitude = std::abs(value);
    if (magnitude < static_cast<Real>(9223372036854775808.0)) {
      const auto r = std::to_chars(out, last, static_cast<uint64_t>(magnitude));
      return r.ec == std::errc() ? r : std::to_chars_result{last, std::errc::value_too_large};
    }
    const std::string exact = fmt::format("{:.0f}", magnitude);
    return Put(out, last, exact);
  }
  // With 1234 and exponent -2 this is 2, giving 12.34; with 5 and exponent -3 it is -2, giving
  // 0.005 with two zeros after the point.
  const auto whole = static_cast<ptrdiff_t>(n) + d.exponent;  // digits before the point
  // Zero also comes here, as the single digit 0; negative zero becomes "-0".
  if (d.exponent == 0) {
    if (!room(n)) return {last, std::errc::value_too_large};
    return {std::copy(digits, digits + n, out), std::errc()};
  }
  if (whole > 0) {
    if (!room(n + 1)) return {last, std::errc::value_too_large};
    out = std::copy(digits, digits + whole, out);
    *out++ = '.';
    return {std::copy(digits + whole, digits + n, out), std::errc()};
  }
  const auto zeros = static_cast<size_t>(-whole);
  if (!room(2 + zeros + n)) return {last, std::errc::value_too_large};
  *out++ = '0';
  *out++ = '.';
  out = std::fill_n(out, zeros, '0');
  return {std::copy(digits, digits + n, out), std::errc()};
}

// The length of the fixed form of the shortest digits (a positive exponent written as zeros).
size_t FixedLength(const ShortestDecimal& d, size_t digits) {
  // Must agree with Fixed on the count, since Shortest chooses by it. For 0.005 it is one digit,
  // the point, two zeros and the leading zero: 5. Zero itself gets no padding.
  const size_t sign = d.negative ? 1 : 0;
  if (d.exponent >= 0) return sign + digits + (d.significand == 0 ? 0 : static_cast<size_t>(d.exponent));
  const auto whole = static_cast<ptrdiff_t>(digits) + d.exponent;
  return sign + digits + 1 + (whole > 0 ? 0 : static_cast<size_t>(-whole) + 1);
}

size_t ScientificLength(const ShortestDecimal& d, size_t digits) {
  const int exponent = d.significand == 0 ? 0 : d.exponent + static_cast<int>(digits) - 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // Three exponent digits are the most a double needs, as its decimal exponents stay below 1000.
  return (d.negative ? 1 : 0) + digits + (digits > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

template <class Real>
std::string NonFinite(Real value) {
  // The sign of a NaN is read from its bit, because every ordering comparison with NaN is false.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

template <class Real>
std::to_chars_result Shortest(char* first, char* last, Real value, std::chars_format format) {
  // Infinity and NaN have no decimal digits to split, so they leave before ShortestDecimalOf,
  // whatever the format.
  if (!std::isfinite(value)) return Put(first, last, NonFinite(value));
  const ShortestDecimal d = ShortestDecimalOf(value);
  switch (format) {
    case std::chars_format::fixed:
      return Fixed(first, last, d, value);
    case std::chars_format::scientific:
      return Scientific(first, last, d);
    default: {
      // The shorter form by the shortest digits' lengths; fixed on a tie.
      char digits[20];
      const size_t n = PutDigits(digits, digits + sizeof digits, d.significand);
      // 10000 takes five characters either way and stays fixed; 100000 takes six against five for
      // 1e+05 and turns scientific. Likewise 0.001 stays fixed and 0.0001 becomes 1e-04.
      return FixedLength(d, n) <= ScientificLength(d, n) ? Fixed(first, last, d, value) : Scientific(first, last, d);
    }
  }
}

// Formats into a temporary string first, so a short buffer is reported without being written to.
// With precision 2, 1.5 becomes 1.50 in fixed, 1.50e+00 in scientific and 1.5 in general, which
// also serves every other format value.
template <class Real>
std::to_chars_result Precise(char* first, char* last, Real value, std::chars_format format, int precision) {
  if (!std::isfinite(value)) return Put(first, last, NonFinite(value));
  switch (format) {
    case std::chars_format::fixed:
      return Put(first, last, fmt::format("{:.{}f}", value, precision));
    case std::chars_format::scientific:
      return Put(first, last, fmt::format("{:.{}e}", value, precision));
    default:
      return Put(first, last, fmt::format("{:.{}g}", value, precision));
  }
}

// True when the mantissa of the numeral at [first, last) has a digit other than zero.
bool NonZeroMantissa(const char* first, const char* last) {
  // Stops at the exponent, whose digits say nothing about zero: 0e5 is a true zero, 1e-400 is not.
  for (const char* p = first; p != last; ++p) {
    if (*p == 'e' || *p == 'E') break;
    if (*p >= '1' && *p <= '9') return true;
  }
  return false;
}

// fast_float saturates to infinity or zero where the standard reports the range error and leaves the
// value alone.
template <class Real>
std::from_chars_result Parse(const char* first, const char* last, Real& value) {
  Real parsed{};
  const auto result = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
  // On failure `value` keeps what the caller had there.
  if (result.ec != std::errc()) return {result.ptr, result.ec};
  const char* body = first != last && *first == '-' ? first + 1 : first;
  // Setting bit 0x20 lowers an ASCII letter, so INF and NaN match too. A written infinity is a
  // valid result, unlike one reached by overflow.
  const bool literal = body != last && ((*body | 0x20) == 'i' || (*body | 0x20) == 'n');  // inf, nan
  // 1e999 parses to infinity and 1e-400 to zero, and both are range errors; 0.000 has no digit but
  // zero and is accepted. The returned pointer still stands behind the numeral, so a caller can go
  // on reading.
  if (!literal && (std::isinf(parsed) || (parsed == 0 && NonZeroMantissa(first, result.ptr))))
    return {result.ptr, std::errc::result_out_of_range};
  value = parsed;
  return {result.ptr, std::errc()};
}

template <class Real>
ShortestDecimal ShortestOf(Real value) {
  ShortestDecimal d;
  d.negative = std::signbit(value);
  // Zero must leave here: its significand divides by 10 without end, so the loop below would never
  // stop. The sign is already taken, which keeps negative zero apart.
  if (value == 0) return d;
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::abs(value));
  d.significand = decimal.significand;
  d.exponent = decimal.exponent;
  // Moves trailing zeros into the exponent without changing the value: 1200 with exponent -1
  // becomes 12 with exponent 1. The length comparison and Fixed's choice of branch rely on this
  // form.
  while (d.significand % 10 == 0) {
    d.significand /= 10;
    ++d.exponent;
  }
  return d;
}

}  // namespace

ShortestDecimal ShortestDecimalOf(double value) { return ShortestOf(value); }
// Kept apart from double because the shortest digits depend on the type: 0.1f gives 0.1, but
// widened to double it would give 0.10000000149011612.
ShortestDecimal ShortestDecimalOf(float value) { return ShortestOf(value); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
  return Shortest(first, last, value, std::chars_format::general);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
  return Shortest(first, last, value, std::chars_format::general);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return Shortest(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
  return Shortest(first, last, value, format);
}
// In the general format the precision counts significant digits, not decimals: 1234.5 with
// precision 3 becomes 1.23e+03.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  return Precise(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  return Precise(first, last, value, format, precision);
}

}  // namespace core
