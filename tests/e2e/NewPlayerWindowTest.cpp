// End to end: a new player in the real window on a virtual X display (Xvfb), with nothing stored and a
// system that names no language. The player looks at the window (xwd dumps it) and does what it shows:
// answers the language question, aims at the meteors it sees, follows the hint's marks to the first
// upgrade, presses Up as the next hint says until the loss warning shows, saves to the cloud and reads
// the result. Skipped, saying so, where Xvfb, xdotool or xwd is not installed (scripts/setup.sh
// installs them).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

#include "PngFile.hpp"
#include "RunBinary.hpp"
#include "XServer.hpp"
#include "XwdFile.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Box {
  int x, y, w, h;
};

// The window's interface at 100 %: canvas points are window points.
constexpr Box kMenuMark{365, 826, 40, 38};      // ▼ above the menu button
constexpr Box kBasicUpMark{390, 194, 30, 32};   // ▶ beside the basic weapon's upgrade button
constexpr Box kMoveUpMark{470, 642, 40, 36};    // ▼ above Up
constexpr Box kLossWarning{34, 284, 24, 20};    // the red band's left end
constexpr Box kToast{74, 384, 20, 16};          // the toast's left end

class Player {
 public:
  Player(std::string display, std::string window) : display_(std::move(display)), window_(std::move(window)) {}

  bool Click(int x, int y) const {
    return XDo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
  }
  bool Point(int x, int y) const {
    return XDo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  }
  bool Key(const std::string& key) const { return XDo({"key", "--window", window_, key}); }

  // What the window shows now.
  std::optional<e2e::Image> Look() const {
    const e2e::Outcome r =
        e2e::RunProgram({"timeout", "10", "xwd", "-silent", "-id", window_}, {"DISPLAY=" + display_});
    if (r.exitCode != 0) return std::nullopt;
    return e2e::ReadXwd(r.out);
  }

 private:
  bool XDo(std::vector<std::string> args) const {
    args.insert(args.begin(), {"timeout", "20", "xdotool"});
    return e2e::RunProgram(args, {"DISPLAY=" + display_}).exitCode == 0;
  }
  std::string display_, window_;
};

// The share of the box's pixels that pass `is`.
template <class Is>
double Share(const e2e::Image& image, Box box, Is is) {
  int hits = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      const uint32_t p = image.At(x, y);
      hits += is(static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)) ? 1 : 0;
    }
  return static_cast<double>(hits) / (box.w * box.h);
}

// The hints' marks are mint green, unlike the gold, red and white of the floating texts.
bool Mint(int r, int g, int b) { return g > 200 && r < 150 && b > 120 && b < 230; }

bool MarkShown(const e2e::Image& image, Box box) { return Share(image, box, Mint) > 0.08; }

// A meteor: a grey rock outside the Earth and the ship, in the open part of the screen. The nearest to
// the ship comes first.
std::optional<std::pair<int, int>> NearestMeteor(const e2e::Image& image) {
  const auto grey = [&](int x, int y) {
    const uint32_t p = image.At(x, y);
    const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xff), b = static_cast<int>(p & 0xff);
    return r > 60 && r < 175 && std::abs(r - g) < 12 && std::abs(g - b) < 16;
  };
  std::optional<std::pair<int, int>> best;
  double bestDistance = 1e9;
  for (int y = 196; y < 680; y += 3)
    for (int x = 4; x < 536; x += 3) {
      const double distance = std::hypot(x - 270.0, y - 480.0);
      if (distance < 36 || distance >= bestDistance) continue;
      if (grey(x, y) && grey(x + 2, y) && grey(x, y + 2)) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  return best;
}

std::string SettingsText(const std::filesystem::path& config) {
  return e2e::ReadFile(config / "orbalune" / "settings.toml");
}

TEST(RealWindow, ANewPlayerIsLedToTheFirstUpgradeAndWarnedOfLosses) {
  const auto xvfb = e2e::OnPath("Xvfb");
  if (!xvfb || !e2e::OnPath("xdotool") || !e2e::OnPath("xwd") || !e2e::OnPath("timeout"))
    GTEST_SKIP() << "the new player's window test needs Xvfb, xdotool and xwd (Debian packages xvfb, xdotool "
                    "and x11-apps, which scripts/setup.sh installs); skipped";
  apptest::TempDir dir;
  e2e::XServer server(*xvfb, dir.path() / "xvfb.log");
  if (server.display.empty()) GTEST_SKIP() << "Xvfb did not start here: " << e2e::ReadFile(dir.path() / "xvfb.log");

  const auto summary = dir.path() / "summary.json", config = dir.path() / "config";
  e2e::Background game({ORBALUNE_BINARY, "--seconds", "300", "--data-dir", (dir.path() / "data").string(),
                        "--summary", summary.string()},
                       {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy", "LC_ALL=C.UTF-8", "LANG=C.UTF-8",
                        "XDG_CONFIG_HOME=" + config.string()},
                       dir.path() / "game.log");
  const e2e::Outcome found = e2e::RunProgram({"timeout", "20", "xdotool", "search", "--sync", "--name", "^Orbalune$"},
                                             {"DISPLAY=" + server.display});
  ASSERT_EQ(found.exitCode, 0) << "no window came up: " << e2e::ReadFile(dir.path() / "game.log");
  const Player player(server.display, found.out.substr(0, found.out.find('\n')));
  std::this_thread::sleep_for(1s);

  // No language named: the question comes first. Korean, then the title and the comic.
  ASSERT_TRUE(player.Click(270, 490));  // "한국어"
  std::this_thread::sleep_for(500ms);
  EXPECT_NE(SettingsText(config).find("language = \"ko\""), std::string::npos)
      << "the language question was not asked:\n" << SettingsText(config);
  ASSERT_TRUE(player.Click(270, 480));  // the title
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(player.Click(270, 893));  // "출격하기!"
  const auto started = Clock::now();

  // Aim at the meteors until the menu button is marked: an upgrade can be afforded.
  bool marked = false;
  while (!marked && Clock::now() - started < 85s) {
    const std::optional<e2e::Image> seen = player.Look();
    ASSERT_TRUE(seen) << "xwd could not read the window";
    marked = MarkShown(*seen, kMenuMark);
    if (const auto meteor = NearestMeteor(*seen); meteor && !marked) player.Point(meteor->first, meteor->second);
  }
  ASSERT_TRUE(marked) << "no hint pointed at the menu within 85 s";
  ASSERT_TRUE(player.Click(385, 896));  // the menu, where the mark points
  std::this_thread::sleep_for(500ms);
  const std::optional<e2e::Image> menu = player.Look();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(MarkShown(*menu, kBasicUpMark)) << "the hint does not point at the basic weapon's button";
  ASSERT_TRUE(player.Click(468, 210));  // its upgrade button
  const double boughtAfter = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_LT(boughtAfter, 90) << "the first upgrade took longer than 90 s";
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(player.Click(466, 44));  // "닫기"
  std::this_thread::sleep_for(700ms);

  // The next hint explains Up: pressed twice (fast), the ship flies out until the hits cost more than
  // the kills pay, and the warning says so.
  const std::optional<e2e::Image> live = player.Look();
  ASSERT_TRUE(live);
  EXPECT_TRUE(MarkShown(*live, kMoveUpMark)) << "no hint points at Up";
  ASSERT_TRUE(player.Click(490, 718));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(player.Click(490, 718));
  const auto out = Clock::now();
  bool warned = false;
  while (!warned && Clock::now() - out < 90s) {
    std::this_thread::sleep_for(500ms);
    const std::optional<e2e::Image> seen = player.Look();
    ASSERT_TRUE(seen);
    warned = Share(*seen, kLossWarning, [](int r, int g, int b) { return r > 70 && g < 50 && b < 50; }) > 0.7;
  }
  EXPECT_TRUE(warned) << "no warning while the losses outran the income";

  // A cloud save says how it went.
  ASSERT_TRUE(player.Click(395, 33));
  std::this_thread::sleep_for(800ms);
  const std::optional<e2e::Image> saved = player.Look();
  ASSERT_TRUE(saved);
  EXPECT_GT(Share(*saved, kToast, [](int r, int g, int b) { return g > r + 40 && g > b + 20; }), 0.7)
      << "no green toast after the cloud save";

  ASSERT_TRUE(player.Key("Escape"));  // the exit dialog, and its "종료"
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(player.Click(165, 539));
  const std::optional<int> exit = game.Wait(30);
  ASSERT_TRUE(exit) << "the game did not quit";
  ASSERT_EQ(*exit, 0) << e2e::ReadFile(dir.path() / "game.log");
  const std::string json = e2e::ReadFile(summary);
  EXPECT_NE(json.find("\"BasicLevel\": 1"), std::string::npos) << json;
  EXPECT_NE(json.find("\"Txt_Income\": \"수입 "), std::string::npos) << "no income on the HUD";
  EXPECT_NE(json.find("\"Txt_Toast\": \"클라우드에 저장했습니다\""), std::string::npos);
  EXPECT_NE(SettingsText(config).find("\"upgrade\""), std::string::npos)
      << "the upgrade hint was not the one followed:\n" << SettingsText(config);
  std::printf("the first upgrade bought %.1f s into the run\n", boughtAfter);
}

}  // namespace
