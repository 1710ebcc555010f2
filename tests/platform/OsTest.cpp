/*
 * Checks the conversion of a time point to local date and time, and the rule for which addresses
 * may be opened. The time test needs a fixed zone, which its fixture sets through TZ and then
 * restores. The address rule is tested alone and through DesktopOs, which reports a refusal on
 * standard error.
 */
#include "platform/Os.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Runs a test in a fixed time zone and puts the old one back.
class FixedTimeZone : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    // POSIX counts the offset westwards, so a zone east of UTC has a minus sign.
    setenv("TZ", "UTC-9", 1);  // nine hours east of UTC, no summer time
    // Makes the C library take up the changed TZ.
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // A variable that was not set before is removed, since an empty TZ is not the same as none.
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(FixedTimeZone, LocalDateTimeAndTimeOfDay) {
  // 2026-12-23 05:05:09.25 UTC is 14:05:09.25 in the zone.
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'002'309)) +
                    std::chrono::milliseconds(250);
  // The text drops the quarter second, while the time of day below keeps it: 50,709.25 s.
  EXPECT_EQ(eng::LocalDateTimeText(when), "2026-12-23 14:05:09");
  EXPECT_DOUBLE_EQ(eng::LocalTimeOfDaySeconds(when), 14 * 3600 + 5 * 60 + 9.25);
}

TEST(Os, OnlyWebAddressesAreOpened) {
  for (const char* url :
       {"https://cafe.example.com/orbalune", "http://example.com", "HTTPS://example.com/a?b=c"}) {
    EXPECT_TRUE(eng::IsWebAddress(url)) << url;
  }
  // Besides other schemes, the refused ones include an address with no host, a space or line break
  // inside, or a leading dash.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "http:///x",
                          "https://a b", "-https://x", "https://x\n--help", "ftp://example.com"}) {
    EXPECT_FALSE(eng::IsWebAddress(url)) << url;
  }
}

TEST(Os, DesktopRefusesOtherAddressesWithAMessage) {
  eng::DesktopOs os;
  testing::internal::CaptureStderr();
  os.OpenUrl("file:///etc/passwd");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not opening \"file:///etc/passwd\""), std::string::npos) << err;
}

}  // namespace
