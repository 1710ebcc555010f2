#include "core/PrintableText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, EscapesControlBytesAndKeepsTheRest) {
  EXPECT_EQ(core::PrintableText(std::string("a\0b\n\t\x1b[2J\x7f", 10)), "a\\x00b\\x0a\\x09\\x1b[2J\\x7f");
  EXPECT_EQ(core::PrintableText("운석 \\x41 \xff"), "운석 \\x41 \xff");  // UTF-8, backslashes, high bytes as they are
}

}  // namespace
