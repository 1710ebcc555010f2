// End to end: the real window on a virtual X display (Xvfb). The window opens, a pointer clicks the title
// screen and the comic's launch button as a player's mouse would (xdotool), and the window's own frame of
// the live run is saved when the run ends. Skipped, saying so, where Xvfb or xdotool is not installed
// (scripts/setup.sh installs both).
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "RunBinary.hpp"
#include "PngFile.hpp"
#include "XServer.hpp"

namespace {

using namespace std::chrono_literals;

// Runs xdotool on the display; its output, or nullopt when it failed.
std::optional<std::string> XDo(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), {"timeout", "20", "xdotool"});
  e2e::Outcome r = e2e::RunProgram(args, {"DISPLAY=" + display});
  if (r.exitCode != 0) return std::nullopt;
  return r.out;
}

TEST(RealWindow, OpensTakesClicksOnTheTitleAndTheComicAndShowsTheLiveRun) {
  const auto xvfb = e2e::OnPath("Xvfb");
  if (!xvfb || !e2e::OnPath("xdotool") || !e2e::OnPath("timeout"))
    GTEST_SKIP() << "the real-window test needs Xvfb and xdotool (Debian packages xvfb and xdotool, which "
                    "scripts/setup.sh installs); skipped";
  apptest::TempDir dir;
  e2e::XServer server(*xvfb, dir.path() / "xvfb.log");
  if (server.display.empty())
    GTEST_SKIP() << "Xvfb did not start here: " << e2e::ReadFile(dir.path() / "xvfb.log");

  const auto summary = dir.path() / "summary.json", shot = dir.path() / "live.png";
  e2e::Background game({ORBALUNE_BINARY, "--seconds", "8", "--data-dir", (dir.path() / "data").string(),
                        "--summary", summary.string(), "--screenshot", shot.string()},
                       {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy", "LC_ALL=ko_KR.UTF-8",
                        "XDG_CONFIG_HOME=" + (dir.path() / "config").string()},
                       dir.path() / "game.log");
  const std::optional<std::string> found = XDo(server.display, {"search", "--sync", "--name", "^Orbalune$"});
  ASSERT_TRUE(found) << "no window came up: " << e2e::ReadFile(dir.path() / "game.log");
  const std::string window = found->substr(0, found->find('\n'));
  std::this_thread::sleep_for(1s);  // the title screen's first frame
  // The window is 540 × 960 points, the canvas fills it: canvas points are window points.
  ASSERT_TRUE(
      XDo(server.display, {"mousemove", "--window", window, "270", "480", "click", "1"}));  // the title
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(
      XDo(server.display, {"mousemove", "--window", window, "270", "893", "click", "1"}));  // "출격하기!"

  const std::optional<int> exit = game.Wait(30);
  ASSERT_TRUE(exit) << "the window did not close after its seconds";
  ASSERT_EQ(*exit, 0) << e2e::ReadFile(dir.path() / "game.log");
  const std::string json = e2e::ReadFile(summary);
  EXPECT_NE(json.find("\"GameStart\": true"), std::string::npos) << "the clicks did not start the run:\n"
                                                                 << json;
  EXPECT_NE(json.find("\"panels\": []"), std::string::npos) << "a screen is still up:\n" << json;

  // The window's frame of the live run: the HUD over the world, the blue menu button at its place.
  const std::optional<e2e::Image> frame = e2e::ReadPng(e2e::ReadFile(shot));
  ASSERT_TRUE(frame) << "no screenshot of the window";
  ASSERT_EQ(frame->width, 540);
  ASSERT_EQ(frame->height, 960);
  const uint32_t menu = frame->At(385, 896);
  EXPECT_GT(static_cast<int>(menu & 0xff), static_cast<int>(menu >> 16) + 60) << std::hex << menu;
  std::set<uint32_t> colours;
  for (int y = 0; y < 960; y += 4)
    for (int x = 0; x < 540; x += 4) colours.insert(frame->At(x, y) & 0xf0f0f0);
  EXPECT_GT(colours.size(), 200u) << "the frame is close to blank";
}

// F11 with no window manager on the display: the window itself covers the display (not SDL's belief of
// it alone, which drew a display-sized frame into the small window: zoomed and cropped), and F11 again
// gives the window its place back. A resize then letterboxes the canvas into the new size.
TEST(RealWindow, FullscreenCoversTheDisplayAndAResizeLetterboxesTheCanvas) {
  const auto xvfb = e2e::OnPath("Xvfb");
  if (!xvfb || !e2e::OnPath("xdotool") || !e2e::OnPath("timeout"))
    GTEST_SKIP() << "the real-window test needs Xvfb and xdotool (Debian packages xvfb and xdotool, which "
                    "scripts/setup.sh installs); skipped";
  apptest::TempDir dir;
  e2e::XServer server(*xvfb, dir.path() / "xvfb.log");
  if (server.display.empty())
    GTEST_SKIP() << "Xvfb did not start here: " << e2e::ReadFile(dir.path() / "xvfb.log");

  const auto shot = dir.path() / "resized.png";
  e2e::Background game({ORBALUNE_BINARY, "--seconds", "6", "--data-dir", (dir.path() / "data").string(),
                        "--screenshot", shot.string()},
                       {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy", "LC_ALL=ko_KR.UTF-8",
                        "XDG_CONFIG_HOME=" + (dir.path() / "config").string()},
                       dir.path() / "game.log");
  const std::optional<std::string> found = XDo(server.display, {"search", "--sync", "--name", "^Orbalune$"});
  ASSERT_TRUE(found) << "no window came up: " << e2e::ReadFile(dir.path() / "game.log");
  const std::string window = found->substr(0, found->find('\n'));
  std::this_thread::sleep_for(1s);
  auto geometry = [&] {
    const std::optional<std::string> out = XDo(server.display, {"getwindowgeometry", window});
    const auto at = out ? out->find("Geometry: ") : std::string::npos;
    return at == std::string::npos ? std::string("?") : out->substr(at + 10, out->find('\n', at) - at - 10);
  };
  EXPECT_EQ(geometry(), "540x960");
  ASSERT_TRUE(XDo(server.display, {"key", "--window", window, "F11"}));
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(geometry(), "1024x1280") << "the fullscreen window does not cover the display";
  ASSERT_TRUE(XDo(server.display, {"key", "--window", window, "F11"}));
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(geometry(), "540x960") << "leaving fullscreen did not give the window its size back";
  ASSERT_TRUE(XDo(server.display, {"windowsize", window, "720", "640"}));
  std::this_thread::sleep_for(500ms);

  const std::optional<int> exit = game.Wait(30);
  ASSERT_TRUE(exit) << "the window did not close after its seconds";
  ASSERT_EQ(*exit, 0) << e2e::ReadFile(dir.path() / "game.log");
  // 720 × 640: the canvas is 360 × 640 in the middle, black bars of 180 on each side.
  const std::optional<e2e::Image> frame = e2e::ReadPng(e2e::ReadFile(shot));
  ASSERT_TRUE(frame) << "no screenshot of the window";
  ASSERT_EQ(frame->width, 720);
  ASSERT_EQ(frame->height, 640);
  for (int y = 0; y < 640; y += 40) {
    EXPECT_EQ(frame->At(5, y) & 0xffffff, 0u) << "left bar at y " << y;
    EXPECT_EQ(frame->At(714, y) & 0xffffff, 0u) << "right bar at y " << y;
  }
  std::set<uint32_t> colours;
  for (int y = 0; y < 640; y += 4)
    for (int x = 184; x < 536; x += 4) colours.insert(frame->At(x, y) & 0xf0f0f0);
  EXPECT_GT(colours.size(), 100u) << "the canvas is not drawn in the middle";
}

}  // namespace

namespace {

// A window that cannot start (here: a second game on the data directory in use) says why in a box
// of the desktop, not on stderr alone, and ends when the box is closed.
TEST(RealWindow, AWindowThatCannotStartSaysWhyInABox) {
  const auto xvfb = e2e::OnPath("Xvfb");
  if (!xvfb || !e2e::OnPath("xdotool") || !e2e::OnPath("xwininfo") || !e2e::OnPath("timeout"))
    GTEST_SKIP() << "the start-failure box test needs Xvfb, xdotool and xwininfo (Debian packages xvfb, xdotool "
                    "and x11-utils, which scripts/setup.sh installs); skipped";
  apptest::TempDir dir;
  e2e::XServer server(*xvfb, dir.path() / "xvfb.log");
  if (server.display.empty())
    GTEST_SKIP() << "Xvfb did not start here: " << e2e::ReadFile(dir.path() / "xvfb.log");
  const std::string data = (dir.path() / "data").string();
  e2e::Background first({ORBALUNE_BINARY, "--headless", "--speed", "real", "--seconds", "60", "--data-dir", data},
                        {}, dir.path() / "first.log");
  std::this_thread::sleep_for(1500ms);  // it holds the directory
  e2e::Background second({ORBALUNE_BINARY, "--data-dir", data},
                         {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy",
                          "XDG_CONFIG_HOME=" + (dir.path() / "config").string()},
                         dir.path() / "second.log");
  // The box is found by its title in the display's tree (xdotool's search does not list it).
  std::string box;
  for (int i = 0; i < 100 && box.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    const e2e::Outcome tree =
        e2e::RunProgram({"timeout", "10", "xwininfo", "-root", "-tree"}, {"DISPLAY=" + server.display});
    const size_t title = tree.out.find("\"Orbalune cannot start\"");
    if (title == std::string::npos) continue;
    const size_t id = tree.out.rfind("0x", title);
    box = tree.out.substr(id, tree.out.find(' ', id) - id);
  }
  ASSERT_FALSE(box.empty()) << "no box came up: " << e2e::ReadFile(dir.path() / "second.log");
  EXPECT_FALSE(second.Wait(0.5)) << "the game did not wait for the box to be read";
  ASSERT_TRUE(XDo(server.display, {"key", "--window", box, "Return"}));
  const std::optional<int> exit = second.Wait(20);
  ASSERT_TRUE(exit) << "closing the box did not end the game";
  EXPECT_EQ(*exit, 1);
  EXPECT_NE(e2e::ReadFile(dir.path() / "second.log").find("only one game at a time can use a data directory"),
            std::string::npos)
      << e2e::ReadFile(dir.path() / "second.log");
}

}  // namespace
