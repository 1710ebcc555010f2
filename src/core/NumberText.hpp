#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Number patterns of the labels: "#,##0", "0", "0.0", "0.00", "00", "000", "#,##0.00".
// The value is rounded half away from zero at the pattern's last digit, applied to its shortest decimal
// form (the fewest digits that read back as the same float or double): 2.675f gives "2.68" at "0.00",
// the double 1.005 gives "1.01". Group separator ",", decimal point ".". Negative values get a "-".
// An unknown pattern throws std::invalid_argument.
std::string FormatPattern(double value, std::string_view pattern);
std::string FormatPattern(float value, std::string_view pattern);

// Plain decimal digits of an integer ("- 레벨 : " + level).
std::string Digits(long long value);

// General text of a double: at most 15 significant digits, no trailing zeros, exponent form only for
// very large or small magnitudes ("1500", "0.1", "1E+20"). Reads back with ParseNumber.
std::string GeneralText(double value);

// Parses a decimal number ("12", "-3.5", ".5", "1e3", surrounding spaces allowed).
// Empty, partial or non-numeric text gives std::nullopt.
std::optional<double> ParseNumber(std::string_view text);

}  // namespace core
