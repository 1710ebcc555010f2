#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Number patterns of the labels: "#,##0", "0", "0.0", "0.00", "00", "000", "#,##0.00".
// The value is rounded half away from zero at the pattern's last digit, applied to its shortest decimal
// form (the fewest digits that read back as the same float or double): 2.675f gives "2.68" at "0.00",
// the double 1.005 gives "1.01". Group separator ",", decimal point ".". Negative values get a "-".
// NaN and the infinities give "NaN", "Infinity", "-Infinity". An unknown pattern throws
// std::invalid_argument.
std::string FormatPattern(double value, std::string_view pattern);
std::string FormatPattern(float value, std::string_view pattern);
// Whole numbers in the same patterns, exactly at any magnitude ("#,##0" of a rock count).
std::string FormatWholePattern(long long value, std::string_view pattern);
template <std::signed_integral Whole>
std::string FormatPattern(Whole value, std::string_view pattern) {
  return FormatWholePattern(value, pattern);
}

// Plain decimal digits of an integer ("- 레벨 : " + level).
std::string Digits(long long value);

// General text of a double: at most 15 significant digits, no trailing zeros, exponent form only for
// very large or small magnitudes ("1500", "0.1", "1E+20", "1E-05"). Reads back with ParseNumber.
// Not-a-number and the infinities give "NaN", "Infinity" and "-Infinity", which ParseNumber refuses.
std::string GeneralText(double value);

// Parses a decimal number ("12", "-3.5", ".5", "1e3", surrounding spaces allowed).
// Empty, partial or non-numeric text gives std::nullopt, and so does a number too large for a double;
// one too small for a double reads as 0.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace core
