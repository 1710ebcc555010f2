// The desktop settings file: where it lives, how it reads and writes, what a damaged one does.
#include "app/desktop/Settings.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../Env.hpp"
#include "../TempDir.hpp"
#include "app/desktop/DesktopSession.hpp"

namespace {

using app::desktop::LoadSettings;
using app::desktop::ParseSettings;
using app::desktop::SaveSettings;
using apptest::Env;
using scene::DesktopSettings;

// Settings are followed here in three steps: between text and DesktopSettings in memory, through
// files in a temporary directory with the log caught in a string stream, and on to the window
// options. ParseSettings works in two ways: given the text alone it throws SettingsError at a bad
// value, given a list as well it puts the message there and goes on. LoadSettings throws in none
// of the cases below; it returns usable settings and tells the log what it did. Write stores raw
// text without SaveSettings, so a test can set up a file holding values that cannot be used.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// The overrides pile up in one scope, so their order matters: each block tests the environment
// left by those before it. An absolute XDG_CONFIG_HOME wins, a relative or unset one falls back to
// .config under HOME, and without a usable HOME there is no path at all.
TEST(SettingsFile, LivesInTheConfigDirectory) {
  Env home("HOME", "/home/pilot");
  Env xdg("XDG_CONFIG_HOME", "/xdg");
  EXPECT_EQ(app::desktop::SettingsFile(), "/xdg/orbalune/settings.toml");
  Env relative("XDG_CONFIG_HOME", "relative");  // not absolute: ignored, as the base-directory rules say
  EXPECT_EQ(app::desktop::SettingsFile(), "/home/pilot/.config/orbalune/settings.toml");
  Env none("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(app::desktop::SettingsFile(), "/home/pilot/.config/orbalune/settings.toml");
  // XDG_CONFIG_HOME is still unset from the step before, so a relative HOME leaves nothing
  // absolute to build on. The answer is nullopt, not a path that would depend on the working
  // directory.
  Env relativeHome("HOME", "pilot");
  EXPECT_EQ(app::desktop::SettingsFile(), std::nullopt);
  Env noHome("HOME", nullptr);
  EXPECT_EQ(app::desktop::SettingsFile(), std::nullopt);
}

// The structs are compared whole, but a field that is lost on the way shows only if its value here
// differs from its default. A new setting therefore belongs in this list with a value other than
// the default.
TEST(SettingsText, ReadsBackWhatItWrites) {
  DesktopSettings s;
  s.volume = 30;
  s.muteWhenUnfocused = true;
  s.fullscreen = true;
  s.interfaceScale = 125;
  s.fewerFlashes = true;
  s.frameRateLimit = 30;
  s.unfocusedFrameRate = 10;
  s.renderer = "software";
  s.cloudOnServer = true;
  s.cloudServer = "https://services.example:8443";
  EXPECT_EQ(ParseSettings(app::desktop::FormatSettings(s)), s);
  s.frameRateLimit = 0;  // the display's rate is written as a word
  EXPECT_EQ(ParseSettings(app::desktop::FormatSettings(s)), s);
  EXPECT_EQ(ParseSettings(app::desktop::FormatSettings(DesktopSettings{})), DesktopSettings{});
}

TEST(SettingsText, KeysLeftOutKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  // This form of ParseSettings throws on damage, so returning at all shows that the unknown theme
  // key does not count as damage.
  const DesktopSettings s = ParseSettings("volume = 50\ntheme = \"dark\"\n");
  EXPECT_EQ(s.volume, 50);
  EXPECT_EQ(s.interfaceScale, 100);
  EXPECT_FALSE(s.fullscreen);
}

TEST(SettingsText, ADamagedValueSaysWhereAndWhat) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"volume = [", "line 1"},
      {"\n\nvolume = 101", "line 3: volume: expected a whole number from 0 to 100"},
      {"volume = 5.5", "volume: expected a whole number"},
      {"interface_scale = 110", "interface_scale: expected 100, 125 or 150"},
      {"fullscreen = \"yes\"", "fullscreen: expected true or false"},
      {"fewer_flashes = 1", "fewer_flashes: expected true or false"},
      {"frame_rate_limit = 45", "frame_rate_limit: expected 30, 60 or \"display\""},
      {"frame_rate_limit = \"fast\"", "frame_rate_limit: expected 30, 60 or \"display\""},
      {"unfocused_frame_rate = 0", "unfocused_frame_rate: expected a whole number from 1 to 240"},
      {"renderer = \"vulkan\"", "renderer: expected \"auto\", \"accelerated\" or \"software\""},
      {"renderer = 1", "renderer: expected"},
      {"cloud = \"phone\"", "cloud: expected \"this computer\" or \"server\""},
      {"cloud_server = \"ftp://x\"", "cloud_server: expected a server address"},
      {"cloud_server = \"http://host/path?q\"", "cloud_server: expected a server address"},
  };
  for (const auto& c : cases) {
    // ADD_FAILURE does not end the test, so the cases after a wrongly accepted text still run. An
    // exception of another type is not caught here and fails the test.
    try {
      ParseSettings(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const app::desktop::SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " → " << e.what();
    }
  }
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsQuietly) {
  apptest::TempDir dir;
  std::ostringstream log;
  EXPECT_EQ(LoadSettings(dir.path() / "settings.toml", log), DesktopSettings{});
  EXPECT_EQ(log.str(), "");
}

// A damaged file gives the defaults with one line, and is kept aside so that a change of a setting
// does not write over what someone typed.
TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndIsKeptAside) {
  apptest::TempDir dir;
  const auto file = dir.path() / "settings.toml";
  // A bare maybe is no TOML value, so the text as a whole cannot be parsed and even the valid
  // volume of 60 is given up. A value that parses but is out of range is dropped alone, as a later
  // test shows.
  Write(file, "volume = 60\nfullscreen = maybe\n");
  std::ostringstream log;
  EXPECT_EQ(LoadSettings(file, log), DesktopSettings{});
  const std::string said = log.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("line 2"), std::string::npos) << said;
  EXPECT_NE(said.find("settings.toml.damaged-1"), std::string::npos) << said;
  // The file is moved, not copied: its old name is free again afterwards.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.toml.damaged-1"));
}

TEST(SettingsFile, IsWrittenWholeAndPrivate) {
  apptest::TempDir dir;
  // Neither config nor orbalune exists yet, so the first save has to create both directories.
  const auto file = dir.path() / "config" / "orbalune" / "settings.toml";
  DesktopSettings s;
  s.volume = 40;
  std::ostringstream log;
  ASSERT_TRUE(SaveSettings(file, s, log)) << log.str();
  // The second save meets an existing file, so the checks below on content, mode and leftovers
  // cover replacing as well as creating.
  s.volume = 20;
  ASSERT_TRUE(SaveSettings(file, s, log)) << log.str();
  EXPECT_EQ(LoadSettings(file, log).volume, 20);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.toml"}) << "no temporary or backup file left";
}

TEST(SettingsFile, ADiskThatRefusesIsOneLine) {
  apptest::TempDir dir;
  // A regular file stands where the directory should be. That stops root too, which a directory
  // without write permission would not.
  Write(dir.path() / "file", "");
  std::ostringstream log;
  EXPECT_FALSE(SaveSettings(dir.path() / "file" / "settings.toml", DesktopSettings{}, log));
  EXPECT_NE(log.str().find("the settings were not saved"), std::string::npos) << log.str();
}

TEST(WindowOptions, FollowTheSettingsUnderTheCommandLine) {
  DesktopSettings s;
  s.interfaceScale = 150;
  s.fullscreen = true;
  app::PlayOptions options;
  eng::sdl::WindowOptions w = app::desktop::WindowOptionsFor(s, options);
  // The sizes scale from 540 by 960 at 100 percent: 150 gives 810 by 1440, and 125 gives 675 by
  // 1200.
  EXPECT_EQ(w.width, 810);
  EXPECT_EQ(w.height, 1440);
  EXPECT_TRUE(w.fitToDisplay);
  EXPECT_TRUE(w.fullscreen);
  options.size = app::PixelSize{600, 800};
  // Left untouched above, this option let the setting's true through; an explicit false has to win
  // over it.
  options.fullscreen = false;  // --windowed
  w = app::desktop::WindowOptionsFor(s, options);
  EXPECT_EQ(w.width, 600);
  EXPECT_EQ(w.height, 800);
  EXPECT_FALSE(w.fitToDisplay) << "a size asked for is taken as it is";
  EXPECT_FALSE(w.fullscreen);
  s.interfaceScale = 125;
  EXPECT_EQ(app::desktop::WindowSizeFor(s).width, 675);
  EXPECT_EQ(app::desktop::WindowSizeFor(s).height, 1200);
}

}  // namespace

namespace {

// One value that cannot be used takes its default alone: the scale and the language stay, one line
// names the value, the file as written is kept aside and the rest is written again.
TEST(SettingsFile, AValueThatCannotBeUsedIsDroppedAlone) {
  apptest::TempDir dir;
  const auto file = dir.path() / "settings.toml";
  // The same number is bad for one key and good for the other: 150 is beyond the volume's 100 but
  // is one of the three scales.
  Write(file, "volume = 150\ninterface_scale = 150\nlanguage = \"en\"\nhints_seen = [\"aim\", \"upgrade\"]\n");
  std::ostringstream log;
  const DesktopSettings s = LoadSettings(file, log);
  EXPECT_EQ(s.volume, DesktopSettings{}.volume);
  EXPECT_EQ(s.interfaceScale, 150);
  EXPECT_EQ(s.language, "en");
  EXPECT_EQ(s.hintsSeen, (std::vector<std::string>{"aim", "upgrade"}));
  const std::string said = log.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("line 1: volume: expected a whole number from 0 to 100"), std::string::npos) << said;
  EXPECT_NE(said.find("settings.toml.damaged-1"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.toml.damaged-1"));
  // Loading again shows that the bad value is gone from the file: the settings are equal and the
  // log stays empty.
  std::ostringstream again;
  EXPECT_EQ(LoadSettings(file, again), s) << "the rewritten file keeps what was kept";
  EXPECT_EQ(again.str(), "");
}

TEST(SettingsText, UnknownHintNamesAreRefused) {
  std::vector<std::string> dropped;
  // With the list passed in, damage is collected instead of thrown. One unknown name costs the
  // whole hints_seen list, the valid aim included, while hints keeps its false.
  const DesktopSettings s = ParseSettings("hints = false\nhints_seen = [\"aim\", \"everything\"]\n", &dropped);
  EXPECT_FALSE(s.hints);
  EXPECT_TRUE(s.hintsSeen.empty());
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_NE(dropped[0].find("hints_seen"), std::string::npos) << dropped[0];
}

}  // namespace
