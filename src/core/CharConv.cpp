/*
 * Converts floating-point numbers to text and back in the caller's buffers, keeping no state
 * between calls. The public overloads forward to three templates: Parse reads, Shortest writes the
 * fewest digits that round-trip, and Precise writes a given number of digits. Shortest splits
 * fmt's text into a Decimal, which Fixed and Scientific can lay out again without further
 * rounding. Both writers finish in Put, where the buffer's size is checked.
 */
#include "core/CharConv.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace core {
namespace {

// Writes all of the text or nothing, and adds no terminating null; text that exactly fills the
// buffer fits.
std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::copy(text.begin(), text.end(), first);
  return {first + text.size(), std::errc()};
}

// value = digits × 10^exponent; digits has no leading or trailing zeros ("0" for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Reads fmt's shortest round-trip text ("-1.25e-07", "0.001", "12300") into its digits and exponent.
Decimal ReadShortest(std::string_view text) {
  // Gathers the digits without the point and counts those after it: "-1.25e-07" gives digits 125,
  // a shift of -2 and an exponent of -7, so 125 × 10^-9.
  Decimal d;
  if (!text.empty() && text.front() == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  const size_t e = text.find('e');
  int pointShift = 0;
  bool afterPoint = false;
  for (char c : text.substr(0, e)) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    d.digits += c;
    if (afterPoint) --pointShift;
  }
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view x = text.substr(e + 1);
    // from_chars accepts no leading plus and would leave the exponent at 0.
    if (!x.empty() && x.front() == '+') x.remove_prefix(1);
    core::FromChars(x.data(), x.data() + x.size(), exponent);
  }
  d.exponent = exponent + pointShift;
  const size_t lead = std::min(d.digits.find_first_not_of('0'), d.digits.size());
  d.digits.erase(0, lead);
  // All digits were zeros. The sign is kept, so negative zero is written with its minus.
  if (d.digits.empty()) {
    d.digits = "0";
    d.exponent = 0;
    return d;
  }
  // Each dropped zero moves into the exponent, leaving the value unchanged: 12300 becomes 123 ×
  // 10^2.
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

std::string Scientific(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  // Moves the point behind the first digit: 125 × 10^-9 has three digits, so the exponent is -9 +
  // 3 - 1 = -7, written "1.25e-07" with at least two exponent digits.
  const int exponent = d.digits == "0" ? 0 : d.exponent + static_cast<int>(d.digits.size()) - 1;
  out += exponent < 0 ? "e-" : "e+";
  const std::string x = std::to_string(std::abs(exponent));
  if (x.size() < 2) out += '0';
  out += x;
  return out;
}

// The point falls after, within or before the digits: 12 × 10^2 gives "1200", 125 × 10^-2 gives
// "1.25", and 125 × 10^-4 gives "0.0125" with one zero of padding.
std::string Fixed(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent >= 0) {
    out += d.digits;
    if (d.digits != "0") out.append(static_cast<size_t>(d.exponent), '0');
  } else if (-d.exponent < n) {
    out += d.digits.substr(0, static_cast<size_t>(n + d.exponent)) + "." +
           d.digits.substr(static_cast<size_t>(n + d.exponent));
  } else {
    out += "0." + std::string(static_cast<size_t>(-d.exponent - n), '0') + d.digits;
  }
  return out;
}

template <class Real>
std::string NonFinite(Real value) {
  // Comparisons with NaN are false, so its sign has to come from signbit.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

template <class Real>
std::to_chars_result Shortest(char* first, char* last, Real value, std::chars_format format) {
  if (!std::isfinite(value)) return Put(first, last, NonFinite(value));
  const Decimal d = ReadShortest(fmt::format("{}", value));
  // Past its shortest digits, the fixed form writes the value's exact integer digits, as the standard's.
  auto fixed = [&] { return d.exponent > 0 ? fmt::format("{:.0f}", value) : Fixed(d); };
  switch (format) {
    case std::chars_format::fixed:
      return Put(first, last, fixed());
    case std::chars_format::scientific:
      return Put(first, last, Scientific(d));
    default: {
      // The shorter form by the shortest digits' lengths; fixed on a tie.
      const std::string scientific = Scientific(d);
      // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05"
      // and turns scientific.
      return Put(first, last, Fixed(d).size() <= scientific.size() ? fixed() : scientific);
    }
  }
}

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
  for (const char* p = first; p != last; ++p) {
    // Exponent digits say nothing about the mantissa: "0e5" is a true zero, while "1e-999" is a
    // number that underflowed.
    if (*p == 'e' || *p == 'E') break;
    if (*p >= '1' && *p <= '9') return true;
  }
  return false;
}

// fast_float saturates to infinity or zero where the standard reports the range error and leaves the
// value alone.
template <class Real>
std::from_chars_result Parse(const char* first, const char* last, Real& value) {
  // Parsing goes into a local, so value stays untouched on both error returns.
  Real parsed{};
  const auto result = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
  if (result.ec != std::errc()) return {result.ptr, result.ec};
  // Steps over the minus so that "-inf" is recognised by its letter; a written infinity is a valid
  // result, while one reached from "1e999" is a range error.
  const char* body = first != last && *first == '-' ? first + 1 : first;
  const bool literal = body != last && ((*body | 0x20) == 'i' || (*body | 0x20) == 'n');  // inf, nan
  if (!literal && (std::isinf(parsed) || (parsed == 0 && NonZeroMantissa(first, result.ptr))))
    return {result.ptr, std::errc::result_out_of_range};
  value = parsed;
  return {result.ptr, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
// Parses straight to float; going through double could round twice.
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
  return Shortest(first, last, value, std::chars_format::general);
}
// The value stays a float here, so 0.1f gives "0.1"; widened to double first it would give
// "0.10000000149011612".
std::to_chars_result ToChars(char* first, char* last, float value) {
  return Shortest(first, last, value, std::chars_format::general);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return Shortest(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
  return Shortest(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  return Precise(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  return Precise(first, last, value, format, precision);
}

}  // namespace core
