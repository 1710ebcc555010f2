#include "app/ProgressBar.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgressBar, DrawsOnATerminalAndClearsItsLine) {
  std::ostringstream out;
  app::ProgressBar bar(out, true, 60);
  bar.Update(30);
  EXPECT_EQ(out.str(), "\r[###############...............]  50%  30/60 s");
  bar.Update(31);  // within a tenth of a second of the last drawing: not redrawn
  EXPECT_EQ(out.str().find("31/60"), std::string::npos);
  bar.Finish();
  EXPECT_EQ(out.str().substr(out.str().size() - 5), "\r\x1b[2K");
}

TEST(ProgressBar, SilentWhenNotATerminal) {
  std::ostringstream out;
  app::ProgressBar bar(out, false, 60);
  bar.Update(30);
  bar.Finish();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
