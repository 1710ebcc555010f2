/*
 * Checks the turn from numbers to text and back. FormatPattern writes a number by a small set of
 * patterns and throws on others, while GeneralText writes up to 15 significant digits with no
 * pattern. ParseNumber reads text strictly and gives no value where it cannot, and the GeneralText
 * tests feed their results back through it.
 */
#include "core/NumberText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

struct DoubleCase {
  double value;
  const char* pattern;
  const char* text;
};

TEST(FormatPattern, DoublesRoundHalfAwayAtTheLastDigit) {
  const DoubleCase cases[] = {
      {0, "0", "0"},
      {0, "0.00", "0.00"},
      {0.5, "0", "1"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.5, "0.00", "0.50"},
      {0.125, "0.00", "0.13"},
      {0.125, "0.0", "0.1"},
      {1.005, "0.00", "1.01"},  // 1.00499999999999989... in binary, "1.005" at its shortest
      {0.05, "0.0", "0.1"},
      {0.0049, "0.00", "0.00"},
      {9.96, "0.0", "10.0"},
      {999, "#,##0", "999"},
      {1000, "#,##0", "1,000"},
      {999.5, "#,##0", "1,000"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {999.995, "#,##0.00", "1,000.00"},
      {500'000'000'000.0, "#,##0", "500,000,000,000"},
      {-1234.5, "#,##0", "-1,235"},
      {-0.001, "0.00", "0.00"},  // no "-0.00"
      {-0.0, "0", "0"},
      {45, "000", "045"},
      {7, "00", "07"},
      {1234, "000", "1234"},
      {-5, "000", "-005"},
      {1e20, "#,##0", "100,000,000,000,000,000,000"},
      {1e-30, "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::FormatPattern(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
  }
}

// A float widened to a double before formatting gets more digits and may round the other way, so
// the float has to arrive as a float.
TEST(FormatPattern, FloatsUseTheirOwnShortestForm) {
  EXPECT_EQ(core::FormatPattern(2.675f, "0.00"), "2.68");
  EXPECT_EQ(core::FormatPattern(69.85f, "0.00"), "69.85");
  EXPECT_EQ(core::FormatPattern(69.85f, "0.0"), "69.9");
  EXPECT_EQ(core::FormatPattern(0.1f, "0.00"), "0.10");
  EXPECT_EQ(core::FormatPattern(-0.125f, "0.00"), "-0.13");
  // The same text read as a double is a different number below the half: only the float's form counts.
  EXPECT_EQ(core::FormatPattern(static_cast<double>(2.675f), "0.00"), "2.67");
}

TEST(FormatPattern, WholeNumbersAreExact) {
  EXPECT_EQ(core::FormatPattern(2'000'000'000, "#,##0"), "2,000,000,000");
  // This is 2^53 + 1, which a double cannot hold, so whole numbers must not pass through one on
  // the way.
  EXPECT_EQ(core::FormatPattern(int64_t{9'007'199'254'740'993}, "#,##0"), "9,007,199,254,740,993");
  // The positive counterpart of this value does not fit a long long, so the sign cannot be removed
  // by plain negation.
  EXPECT_EQ(core::FormatPattern(std::numeric_limits<long long>::min(), "0"), "-9223372036854775808");
  EXPECT_EQ(core::FormatPattern(3, "0.00"), "3.00");
  // The minus sign does not count as one of the two digits.
  EXPECT_EQ(core::FormatPattern(-7, "00"), "-07");
}

TEST(FormatPattern, NonFiniteAndUnknownPatterns) {
  EXPECT_EQ(core::FormatPattern(std::numeric_limits<double>::quiet_NaN(), "0"), "NaN");
  EXPECT_EQ(core::FormatPattern(-std::numeric_limits<float>::infinity(), "0"), "-Infinity");
  // An unknown pattern is an error for doubles and whole numbers alike, not a fallback to some
  // default form.
  EXPECT_THROW(core::FormatPattern(1.0, "0.000"), std::invalid_argument);
  EXPECT_THROW(core::FormatPattern(1, "#"), std::invalid_argument);
}

TEST(Digits, PlainDecimal) {
  EXPECT_EQ(core::Digits(0), "0");
  EXPECT_EQ(core::Digits(-42), "-42");
  EXPECT_EQ(core::Digits(1234567), "1234567");
}

// Plain notation reaches 15 digits, so 123456789012345 is written out while 1e15, with 16, becomes
// 1E+15. On the small side 0.0001 stays plain and 0.00001 becomes 1E-05, with at least two digits
// in the exponent.
TEST(GeneralText, ShortestFormWithinFifteenDigitsReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1500, "1500"},
      {0.1, "0.1"},
      {1234567.5, "1234567.5"},
      {-3.25, "-3.25"},
      {500'000'000'000.0, "500000000000"},
      {123456789012345.0, "123456789012345"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 at 15 digits
      {1e20, "1E+20"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-300, "1.5E-300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::GeneralText(c.value), c.text);
    const auto back = core::ParseNumber(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    // Fifteen digits can lose the last bits: 0.1 + 0.2 comes back as 0.3, a neighbouring double.
    // The comparison allows a few such steps.
    EXPECT_DOUBLE_EQ(*back, c.value) << c.text;
  }
  EXPECT_EQ(core::GeneralText(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_FALSE(core::ParseNumber(core::GeneralText(std::nan(""))).has_value());
}

// These amounts have at most 12 digits, within the 15 that are written, so here the comparison is
// exact.
TEST(GeneralText, WholeMoneyAmountsReadBackExactly) {
  for (double money : {0.0, 1.0, 99'999.0, 123'456'789'012.0, 499'999'999'999.0, 500'000'000'000.0}) {
    EXPECT_EQ(core::ParseNumber(core::GeneralText(money)), money);
  }
}

// Spaces around the number are allowed but not inside it, and the whole text must be used up, so
// "12abc" gives nothing. Too small a number becomes 0, while too large a one gives no value. The
// exponent with 21 nines must be refused without overflowing a counter on the way.
TEST(ParseNumber, AcceptsStrictDecimalsOnly) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {"+2", 2},
      {".5", 0.5},
      {"5.", 5},
      {"-.5", -0.5},
      {"1e3", 1000},
      {"1E+20", 1e20},
      {"2.5e-3", 0.0025},
      {"  42  ", 42},
      {"1e-400", 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"12abc", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"- 5", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e999999999999999999999", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ParseNumber(c.text), c.value) << '"' << c.text << '"';
  // -0 equals 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(*core::ParseNumber("-0")));
  EXPECT_EQ(core::ParseNumber("4.9e-324"), 4.9e-324);  // the smallest denormal still reads
}

}  // namespace
