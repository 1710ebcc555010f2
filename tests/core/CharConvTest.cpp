// The project's number text against the standard library's on this target: the same digits, the
// same parses and the same errors, so every target writes and reads the same files.
#include "core/CharConv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The core check writes a number with core::ToChars and with std::to_chars and wants identical
// text, then reads it back with core::FromChars and wants identical bits. Samples supplies the
// numbers, Ours and Standard turn the two writers into strings, and ExpectSameText takes each
// number through five forms, for double and for float. Parsing of awkward text is compared with
// std::from_chars by error, end position and value.
template <class... Format>
std::string Ours(auto value, Format... format) {
  char buffer[512];
  const auto r = core::ToChars(buffer, buffer + sizeof buffer, value, format...);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buffer, r.ptr);
}
template <class... Format>
std::string Standard(auto value, Format... format) {
  // Fixed form needs the room: the smallest double, 5e-324, takes 326 characters there, a zero, a
  // point and 324 decimals.
  char buffer[512];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
  return std::string(buffer, r.ptr);
}

// An unsigned integer as wide as Real. Comparing bits tells -0 from 0, which == takes as equal.
template <class Real>
using BitsOf = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;

template <class Real>
std::vector<Real> Samples() {
  std::vector<Real> values{0,    -0.0f,  1,        0.1f, 100000, 1e15f,  1e16f, 1e21f, 1.5e-7f, 12345678,
                           0.3f, 1e-5f,  2.5e-38f, 3e38f, Real(1e-30f), 7, 1024,
                           std::numeric_limits<Real>::max(), std::numeric_limits<Real>::min(),
                           std::numeric_limits<Real>::denorm_min(), std::numeric_limits<Real>::epsilon(),
                           // Whole numbers whose fixed form runs past their shortest digits, about the
                           // limits of the float's and double's exact integers and of uint64.
                           Real(16777216), Real(16777218), Real(9007199254740992.0), Real(9007199254740994.0),
                           Real(9223372036854775808.0), Real(9223372036854774784.0), Real(18446744073709551616.0),
                           Real(1e22), Real(1e23), Real(-5e11)};
  // The fixed seed makes a failure come back on the next run of the same build.
  std::mt19937_64 random(7);
  using Bits = BitsOf<Real>;
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach the whole range of exponents, subnormals included; the infinities and NaNs
    // among them are left out.
    const Real any = core::BitCast<Real>(static_cast<Bits>(random()));
    if (std::isfinite(any)) values.push_back(any);
    // Numbers of everyday size, such as 3 / 4 = 0.75. The shift stays below 24, and the division
    // by a power of two is exact even for float.
    values.push_back(static_cast<Real>(random() % 1000000) / static_cast<Real>(1u << (random() % 24)));
  }
  return values;
}

template <class Real>
void ExpectSameText() {
  // An ASSERT leaves only this function, so a mismatch in double does not keep the float run from
  // starting.
  for (Real v : Samples<Real>()) {
    ASSERT_EQ(Ours(v), Standard(v)) << "plain";
    ASSERT_EQ(Ours(v, std::chars_format::fixed), Standard(v, std::chars_format::fixed));
    ASSERT_EQ(Ours(v, std::chars_format::scientific), Standard(v, std::chars_format::scientific));
    ASSERT_EQ(Ours(v, std::chars_format::general, 15), Standard(v, std::chars_format::general, 15));
    ASSERT_EQ(Ours(v, std::chars_format::fixed, 2), Standard(v, std::chars_format::fixed, 2));
    Real back{};
    const std::string text = Ours(v);
    const auto r = core::FromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc());
    ASSERT_EQ(core::BitCast<BitsOf<Real>>(back), core::BitCast<BitsOf<Real>>(v)) << text;
  }
}

TEST(CharConv, WritesTheStandardDigitsInEveryForm) {
  ExpectSameText<double>();
  ExpectSameText<float>();
  EXPECT_EQ(Ours(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(Ours(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(Ours(std::nan("")), Standard(std::nan("")));
  // The plain form takes the shorter text: 1e+05 has five characters, 100000 has six.
  EXPECT_EQ(Ours(100000.0), "1e+05");
  EXPECT_EQ(Ours(5e11, std::chars_format::fixed), "500000000000");
}

TEST(CharConv, ShortBufferIsRefused) {
  char buffer[4];
  // 0.125 needs five characters and the buffer has four.
  EXPECT_EQ(core::ToChars(buffer, buffer + sizeof buffer, 0.125).ec, std::errc::value_too_large);
}

TEST(CharConv, ParsesAsTheStandardDoes) {
  const char* cases[] = {"0",      "-0",     "1.5",   "1e400", "-1e400", "1e-400",  "0e999", "4.9e-324",
                         "2e-324", "1e-310", "inf",   "-INF",  "nan",    "infinity", "+1",    "",
                         "-",      ".5",     "5.",    "1e",    "1e+",    "0x10",    "abc",   "12abc",
                         "1.7976931348623157e308", "1.7976931348623159e308", "3.4e38", "3.5e38", "1e-46"};
  for (const std::string text : cases) {
    // Both start at 42, so a failed parse that changes the value on one side only is noticed.
    double ours = 42, standard = 42;
    const auto a = core::FromChars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(a.ec, b.ec) << text;
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
    // NaN differs from itself, so for it only the error and the end position are compared.
    if (!std::isnan(standard)) {
      EXPECT_EQ(ours, standard) << text;
    }
    // The same text meets other limits as float: 3.5e38 is too large and 1e-46 too small, though
    // both fit a double.
    float oursF = 42, standardF = 42;
    const auto c = core::FromChars(text.data(), text.data() + text.size(), oursF);
    const auto d = std::from_chars(text.data(), text.data() + text.size(), standardF);
    EXPECT_EQ(c.ec, d.ec) << "float " << text;
    EXPECT_EQ(c.ptr - text.data(), d.ptr - text.data()) << "float " << text;
    if (!std::isnan(standardF)) {
      EXPECT_EQ(oursF, standardF) << "float " << text;
    }
  }
}

TEST(CharConv, BitCastKeepsTheBits) {
  // The sign is 0, the exponent field 127 and the fraction 0, which is 1.0 in IEEE single
  // precision.
  EXPECT_EQ(core::BitCast<uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(core::BitCast<double>(uint64_t{0x4000000000000000}), 2.0);
}

}  // namespace
