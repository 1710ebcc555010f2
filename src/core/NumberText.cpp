#include "core/NumberText.hpp"
#include "core/CharConv.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace core {
namespace {

struct Pattern {
  std::string_view text;
  int decimals;
  int minWholeDigits;
  bool grouped;
};

constexpr std::array<Pattern, 7> kPatterns{{
    {"#,##0", 0, 1, true},
    {"0", 0, 1, false},
    {"0.0", 1, 1, false},
    {"0.00", 2, 1, false},
    {"00", 0, 2, false},
    {"000", 0, 3, false},
    {"#,##0.00", 2, 1, true},
}};

const Pattern& FindPattern(std::string_view text) {
  const auto* found =
      std::find_if(kPatterns.begin(), kPatterns.end(), [&](const Pattern& p) { return p.text == text; });
  if (found == kPatterns.end()) {
    throw std::invalid_argument("unknown number pattern \"" + std::string(text) +
                                "\"; use one of #,##0 0 0.0 0.00 00 000 #,##0.00");
  }
  return *found;
}

// A decimal value as its significant digits and the place of the point: value = 0.<digits> × 10^pointPlace.
struct Decimal {
  bool negative = false;
  std::string digits;
  int pointPlace = 0;
};

template <typename Real>
Decimal ShortestDecimal(Real value) {
  const core::ShortestDecimal shortest = core::ShortestDecimalOf(value);
  Decimal d;
  d.negative = shortest.negative;
  d.digits = std::to_string(shortest.significand);
  d.pointPlace = shortest.exponent + static_cast<int>(d.digits.size());
  return d;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The value times 10^decimals, rounded half away from zero, as digits without leading zeros ("" for zero).
std::string ScaledRounded(const Decimal& d, int decimals) {
  const long keep = static_cast<long>(d.pointPlace) + decimals;
  if (keep < 0) return "";
  const auto kept = static_cast<size_t>(keep);
  std::string scaled = d.digits.substr(0, std::min(kept, d.digits.size()));
  scaled.append(kept > d.digits.size() ? kept - d.digits.size() : 0, '0');
  if (kept < d.digits.size() && d.digits[kept] >= '5') Increment(scaled);
  scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
  return scaled;
}

std::string Grouped(const std::string& whole) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

std::string Render(const Decimal& d, const Pattern& p) {
  std::string scaled = ScaledRounded(d, p.decimals);
  const bool negative = d.negative && !scaled.empty();
  const size_t minDigits = static_cast<size_t>(p.decimals + p.minWholeDigits);
  if (scaled.size() < minDigits) scaled.insert(0, minDigits - scaled.size(), '0');
  const size_t wholeDigits = scaled.size() - static_cast<size_t>(p.decimals);
  const std::string whole = scaled.substr(0, wholeDigits);
  std::string out = negative ? "-" : "";
  out += p.grouped ? Grouped(whole) : whole;
  if (p.decimals > 0) out += '.' + scaled.substr(wholeDigits);
  return out;
}

template <typename Real>
std::string FormatReal(Real value, std::string_view patternText) {
  const Pattern& p = FindPattern(patternText);
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return Render(ShortestDecimal(value), p);
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
  return FormatReal(value, pattern);
}
std::string FormatPattern(float value, std::string_view pattern) {
  return FormatReal(value, pattern);
}

std::string FormatWholePattern(long long value, std::string_view pattern) {
  const Pattern& p = FindPattern(pattern);
  Decimal d;
  d.negative = value < 0;
  // Magnitude without negating: -LLONG_MIN does not fit.
  d.digits = std::to_string(value);
  if (d.negative) d.digits.erase(0, 1);
  d.pointPlace = static_cast<int>(d.digits.size());
  return Render(d, p);
}

std::string Digits(long long value) {
  return std::to_string(value);
}

std::string GeneralText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::array<char, 64> buffer{};
  const auto result =
      core::ToChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  std::string text(buffer.data(), result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

namespace {

// Counts the decimal digits at the front of text and skips them.
size_t SkipDigits(std::string_view& text) {
  const size_t n = std::min(text.find_first_not_of("0123456789"), text.size());
  text.remove_prefix(n);
  return n;
}

// True when the numeral has the form digits [. digits] [e [sign] digits] with at least one mantissa digit.
bool IsDecimalNumeral(std::string_view text) {
  size_t mantissaDigits = SkipDigits(text);
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    mantissaDigits += SkipDigits(text);
  }
  if (mantissaDigits == 0) return false;
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (SkipDigits(text) == 0) return false;
  }
  return text.empty();
}

// A numeral too small for a double reads as zero; only one too large for it is refused.
bool IsBelowOne(std::string_view numeral) {
  const size_t exponentAt = numeral.find_first_of("eE");
  const std::string_view mantissa = numeral.substr(0, exponentAt);
  long exponent = 0;
  if (exponentAt != std::string_view::npos) {
    std::string_view e = numeral.substr(exponentAt + 1);
    if (e.front() == '+') e.remove_prefix(1);
    // An exponent past the range of long is so large in either direction that its sign decides.
    if (core::FromChars(e.data(), e.data() + e.size(), exponent).ec != std::errc()) return e.front() == '-';
  }
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t firstSignificant = mantissa.find_first_not_of("0.");
  // Place of the first significant digit: positive before the point, zero or negative after it.
  const long place = firstSignificant < point ? static_cast<long>(point - firstSignificant)
                                              : -static_cast<long>(firstSignificant - point - 1);
  // place is bounded by the text's length, so this cannot overflow where place + exponent could.
  return exponent <= -place;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (!IsDecimalNumeral(text)) return std::nullopt;
  double value = 0;
  const auto result = core::FromChars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (!IsBelowOne(text)) return std::nullopt;
    value = 0;
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace core
