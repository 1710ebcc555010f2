/*
 * Pulls numbers out of label text in one pass over its bytes, without regard to the words around
 * them. NumberIn picks one result of NumbersIn by its index.
 */
#include "app/autoplay/LabelText.hpp"

#include <cctype>

namespace app {

namespace {

constexpr std::string_view kTenThousand = "만";

bool IsDigit(char c) {
  // The bytes of Korean text can be negative as char, and isdigit is undefined for such values
  // without the cast.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::vector<double> NumbersIn(std::string_view text) {
  std::vector<double> numbers;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    const bool negative = i > 0 && text[i - 1] == '-';
    double value = 0;
    // Whole part: digits, with separators only between digits.
    while (i < text.size() &&
           (IsDigit(text[i]) || (text[i] == ',' && i + 1 < text.size() && IsDigit(text[i + 1])))) {
      if (text[i] != ',') value = value * 10 + (text[i] - '0');
      ++i;
    }
    // A point counts only with a digit after it, so the full stop in "5." ends the number.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
      double scale = 0.1;
      for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    // The unit applies after the fraction: "1.5만" gives 1.5, then 15,000. At the end of the text
    // substr is empty and nothing matches.
    if (text.substr(i, kTenThousand.size()) == kTenThousand) value *= 10000;
    numbers.push_back(negative ? -value : value);
  }
  return numbers;
}

std::optional<double> NumberIn(std::string_view text, size_t index) {
  std::vector<double> numbers = NumbersIn(text);
  if (index >= numbers.size()) return std::nullopt;
  return numbers[index];
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace app
