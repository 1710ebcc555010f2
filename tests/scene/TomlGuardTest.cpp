// Data files are measured before the TOML parser sees them: a file nested deeper than any of ours, or
// far larger, is refused with its line instead of overflowing the parser's stack.
#include "scene/TomlGuard.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../app/TempDir.hpp"
#include "app/desktop/Settings.hpp"
#include "scene/SceneData.hpp"

namespace {

using scene::CheckTomlBounds;

std::string Repeat(std::string_view part, size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) out += part;
  return out;
}

std::string ShippedText() {
  std::ifstream in(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TomlGuard, TheShippedDataAndOrdinaryTomlPass) {
  EXPECT_FALSE(CheckTomlBounds(ShippedText()));
  EXPECT_FALSE(CheckTomlBounds("volume = 80\nfullscreen = false\n"));
  // Dots and brackets inside strings, comments and numbers are not nesting.
  const std::string quiet = "a = \"" + Repeat("[{.", 100) + "\"\nb = '" + Repeat(".", 100) + "' # " +
                            Repeat("[.", 100) + "\nc = \"\"\"\n" + Repeat("[[..", 100) + "\n\"\"\"\nd = 1.5\n" +
                            "\"quoted.key.with.dots\" = 2\n[t.\"x.y.z\"]\ne = [1.5, 2.5, {f = 3.5}]\n";
  EXPECT_FALSE(CheckTomlBounds(quiet)) << CheckTomlBounds(quiet)->what;
}

// Each way to nest, just within the limit and just past it; the line given is where it went too deep.
TEST(TomlGuard, EveryKindOfNestingIsBounded) {
  const size_t max = scene::kMaxTomlDepth;
  struct Case {
    std::string name;
    std::string within, beyond;
    size_t line = 2;
  };
  const std::vector<Case> cases = {
      {"dotted key", Repeat("a.", max - 1) + "b = 1\n", Repeat("a.", max) + "b = 1\n"},
      {"table header", "[" + Repeat("a.", max - 2) + "b]\nk = 1\n", "[" + Repeat("a.", max) + "b]\nk = 1\n"},
      {"array of tables", "[[" + Repeat("a.", max - 3) + "b]]\nk = 1\n", "[[" + Repeat("a.", max - 1) + "b]]\n"},
      {"header then dotted key", "[a.b]\n" + Repeat("c.", max - 3) + "d = 1\n",
       "[a.b]\n" + Repeat("c.", max - 2) + "d = 1\n", 3},
      {"arrays", "k = " + Repeat("[", max - 1) + Repeat("]", max - 1) + "\n",
       "k = " + Repeat("[", max) + Repeat("]", max) + "\n"},
      {"inline tables", "k = " + Repeat("{a = ", max - 2) + "1" + Repeat("}", max - 2) + "\n",
       "k = " + Repeat("{a = ", max) + "1" + Repeat("}", max) + "\n"},
      {"dotted keys inside inline tables", "k = {" + Repeat("a.", max - 3) + "b = 1}\n",
       "k = {" + Repeat("a.", max - 1) + "b = 1}\n"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CheckTomlBounds("x = 1\n" + c.within)) << c.name;
    const auto refused = CheckTomlBounds("x = 1\n" + c.beyond);
    ASSERT_TRUE(refused) << c.name;
    EXPECT_EQ(refused->line, c.line) << c.name;
    EXPECT_NE(refused->what.find("nests deeper than 32 levels"), std::string::npos) << refused->what;
  }
  EXPECT_TRUE(CheckTomlBounds(std::string(100, 'x'), 99));
}

// The files that once crashed the start: 100,000 levels deep in the scene data and in the settings.
TEST(TomlGuard, AHundredThousandLevelsAreRefusedWithTheirLine) {
  const std::string deepKey = "# deep\n" + Repeat("a.", 100'000) + "b = 1\n";
  const std::string deepHeader = "[" + Repeat("a.", 100'000) + "b]\n";
  for (const std::string& text : {deepKey, deepHeader}) {
    try {
      scene::ParseSceneData(text, "deep.toml");
      ADD_FAILURE() << "accepted";
    } catch (const scene::SceneDataError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, 12), text == deepKey ? "deep.toml:2:" : "deep.toml:1:") << e.what();
      EXPECT_NE(std::string(e.what()).find("TOML limits"), std::string::npos) << e.what();
    }
  }
  apptest::TempDir dir;
  const auto file = dir.path() / "settings.toml";
  std::ofstream(file) << "# deep\n" + Repeat("a.", 10'000) + "b = 1\n";  // within the settings' 64 KB
  std::ostringstream log;
  EXPECT_EQ(app::desktop::LoadSettings(file, log), scene::DesktopSettings{});
  EXPECT_NE(log.str().find("line 2: a dotted key nests deeper"), std::string::npos) << log.str();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.toml.damaged-1"));
}

}  // namespace
