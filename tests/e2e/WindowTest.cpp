// End to end: the window mode, under a virtual X display where one can be started.
#include <gtest/gtest.h>

#include "RunBinary.hpp"

namespace {

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The window opens, the title and the comic are passed by pressing their buttons, the run goes live at
// real time and the window closes itself after the seconds asked for, saving the state.
TEST(Window, PlaysAtRealTimeAndClosesAfterTheSecondsAsked) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  apptest::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const auto summary = dir.path() / "summary.json";
  auto r = e2e::RunProgram({"xvfb-run", "-a", "-s", "-screen 0 600x1000x24", ORBALUNE_BINARY, "--seconds",
                            "2", "--autostart", "--data-dir", data, "--summary", summary.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");  // the window prints no terminal summary
  std::string json = e2e::ReadFile(summary);
  EXPECT_NE(json.find("\"GameStart\": true"), std::string::npos);
  EXPECT_NE(json.find("\"quit\": false"), std::string::npos);
  auto shown = e2e::RunGame({"prefs", "show", "--data-dir", data});
  EXPECT_NE(shown.out.find("\"NewPlayer\": 1"), std::string::npos) << shown.out;
}

}  // namespace
