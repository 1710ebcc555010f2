// End to end: the window mode, on SDL's dummy video driver (a window without a display).
#include <gtest/gtest.h>

#include "RunBinary.hpp"

namespace {

// The window opens, the title and the comic are passed by pressing their buttons, the run goes live at
// real time and the window closes itself after the seconds asked for, saving the state.
TEST(Window, PlaysAtRealTimeAndClosesAfterTheSecondsAsked) {
  apptest::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const auto summary = dir.path() / "summary.json";
  auto r = e2e::RunGame({"--seconds", "2", "--autostart", "--data-dir", data, "--summary", summary.string()},
                        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");  // the window prints no terminal summary
  std::string json = e2e::ReadFile(summary);
  EXPECT_NE(json.find("\"GameStart\": true"), std::string::npos);
  EXPECT_NE(json.find("\"quit\": false"), std::string::npos);
  const size_t at = json.find("\"simulatedSeconds\": ");
  ASSERT_NE(at, std::string::npos);
  const double seconds = std::stod(json.substr(at + 20));
  EXPECT_GE(seconds, 2);
  EXPECT_LT(seconds, 2.5);
  auto shown = e2e::RunGame({"prefs", "show", "--data-dir", data});
  EXPECT_NE(shown.out.find("\"NewPlayer\": 1"), std::string::npos) << shown.out;
}

}  // namespace
