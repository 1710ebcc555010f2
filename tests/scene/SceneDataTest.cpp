/*
 * Checks the scene data loader against the shipped scene.toml and against copies of its text
 * edited in memory. The first tests load the file and compare table sizes and balance values with
 * what the game needs. The others pass ParseSceneData a text with a snippet swapped by Replace,
 * then look at the error it raises, the hash of its values or the slot a value reached. Because
 * the edits search for literal snippets, rewording or respacing those places in scene.toml breaks
 * the tests that name them.
 */
#include "scene/SceneData.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Returns the raw text, so that a test can alter it before parsing. A file that does not open
// gives an empty string, and the first Replace on it then fails.
std::string ShippedText() {
  std::ifstream in(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// 1-based line of the first occurrence of `needle`.
int LineOf(const std::string& text, const std::string& needle) {
  size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  // Newlines before the match, plus one: "def" in "abc\ndef" starts at offset 4 after one newline,
  // so the result is 2. A needle that begins with a newline would give the line above its visible
  // text.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Swaps the first occurrence and leaves later ones alone, so `from` must be long enough to hit the
// intended place first. The text is taken by value and the caller's copy stays as it was. If
// `from` is absent, the expectation records the snippet and std::string::replace then throws
// out_of_range, which ends the test.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(SceneData, ShippedFileCoversEveryIndexTheGameUses) {
  scene::SceneData data = scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  // The same lower bound that the OldVersion case below expects the parser to enforce.
  EXPECT_GE(data.cloud->Version, 154);
  EXPECT_EQ(data.meteors.pool->Mob_HPa.size(), scene::kMeteorKinds);
  EXPECT_EQ(data.meteors.pool->Mob_Clr.size(), scene::kMeteorLevels);
  EXPECT_EQ(data.bosses.size(), 4u);
  EXPECT_EQ(data.ufos.size(), 7u);
  EXPECT_EQ(data.pirates.size(), 7u);
  EXPECT_GE(data.smoke.pool->Smokes_Clr.size(), 5u);
  EXPECT_EQ(data.camera.half_height, 40.0f);
  // At Earth the level-0 basic weapon (power 1) needs one to four shots: 1 point per unit of size 1..4.
  EXPECT_EQ(data.meteors.pool->Mob_HPa[0], 1.0);
  // With Defense = 1 − reduction, 1.0 means that nothing is taken off a hit, which the shot count
  // above relies on.
  EXPECT_EQ(data.meteors.pool->Mob_Dfa[0], 1.0f);
}

// Giant quest meteors: hit points × size 13..15 inside each offer's stated range, Defense = 1 − reduction.
TEST(SceneData, QuestBossesMatchTheirOfferTexts) {
  scene::SceneData data = scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
  struct Offer {
    double low, high;
    float reduction;
  };
  // Row i describes entry i of the kings' tables, so the order matters and there must be a row for
  // each index below kQuests.
  const Offer offers[] = {{6.5e6, 7.5e6, 0.5f},
                          {2.6e6, 3.0e6, 0.2f},
                          {9.1e6, 10.5e6, 0.7f},
                          {19.5e6, 25.5e6, 0.8f},
                          {65e6, 75e6, 0.9f}};
  for (size_t i = 0; i < scene::kQuests; ++i) {
    SCOPED_TRACE(i);
    // The smallest size must reach the low end and the largest must not pass the high end. For the
    // first offer 6.5e6 / 13 and 7.5e6 / 15 are both 500000, so just that value fits; the fourth
    // leaves room from 1.5e6 to 1.7e6.
    EXPECT_GE(data.kings.pool->Mob_HPa[i] * 13, offers[i].low);
    EXPECT_LE(data.kings.pool->Mob_HPa[i] * 15, offers[i].high);
    EXPECT_FLOAT_EQ(data.kings.pool->Mob_Dfa[i], 1 - offers[i].reduction);
  }
}

// One way to spoil the shipped file: a single substitution and the error it must cause. `message`
// holds the text after the file and line, and may stop early where the rest of the wording is not
// checked.
struct Damage {
  const char* name;
  std::string from, to;
  std::string lineOf;  // text whose line the message names (in the damaged file)
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case's name.
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class SceneDataDamage : public testing::TestWithParam<Damage> {};

TEST_P(SceneDataDamage, StopsWithFileLineKeyAndReason) {
  const Damage& d = GetParam();
  std::string text = Replace(ShippedText(), d.from, d.to);
  // The line is looked up after the damage, since the edit can shift lines or bring in the very
  // text that is searched for, as with CoolMax = "2".
  std::string expected = "scene.toml:" + std::to_string(LineOf(text, d.lineOf)) + ": " + d.message;
  try {
    scene::ParseSceneData(text, "scene.toml");
    // Reached when the parser throws nothing. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const scene::SceneDataError& e) {
    // Compares just the start, so a case such as Syntax can end at "TOML syntax: " without fixing
    // the details that follow.
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
  }
}

// The newlines around CoolMax = 2 keep the match from starting inside a longer key such as
// EarthCoolMax. An absent key is expected at the line of its table's header, here [run], and an
// absent table at the file's opening comment. ShortKindTable drops the 40 from Mob_Max, leaving 16
// of 17 entries. The lambda at the end turns `name` into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataDamage,
    testing::Values(Damage{"WrongType", "\nCoolMax = 2\n", "\nCoolMax = \"2\"\n", "CoolMax = \"2\"",
                           "run.CoolMax: expected a number, found text"},
                    Damage{"MissingKey", "EarthCoolMax = 300\n", "", "[run]", "run.EarthCoolMax: missing"},
                    Damage{"MissingTable", "[laser]", "[lasers]", "# Orbalune scene data", "laser: missing"},
                    Damage{"ShortArray", "QuestCoolMax = [5400, 3600, 7200, 10800, 14400]",
                           "QuestCoolMax = [5400, 3600, 7200, 10800]", "QuestCoolMax =",
                           "run.QuestCoolMax: has 4 entries, the game uses 5 (indexes 0..4)"},
                    Damage{"ShortKindTable", "Mob_Max = [40, 80,", "Mob_Max = [80,",
                           "Mob_Max =", "meteors.Mob_Max: has 16 entries, the game uses 17"},
                    Damage{"ShortTints", "  [0.5, 0.82, 1.0],\n", "", "Mob_Clr = [\n  [1.0, 1.0, 1.0]",
                           "meteors.Mob_Clr: has 6 entries, the game uses 7"},
                    Damage{"BadArrayEntry", "Mob_Spa = [3.0, 3.2,", "Mob_Spa = [3.0, \"fast\",",
                           "Mob_Spa =", "meteors.Mob_Spa[1]: expected a number, found text"},
                    Damage{"DecimalForWholeNumber", "Mobs = 80", "Mobs = 80.5", "Mobs = 80.5",
                           "pools.Mobs: expected a whole number, found a decimal number"},
                    Damage{"TooFewTemplates", "[[bosses]]\nsprite = \"boss_3\"",
                           "[old_boss]\nsprite = \"boss_3\"", "[[bosses]]",
                           "bosses: has 3 [[bosses]] tables, the game uses 4"},
                    Damage{"HugePool", "Mobs = 80", "Mobs = 2147483647", "Mobs = 2147483647",
                           "pools.Mobs: must lie in 0..100000 (every copy is made at start)"},
                    Damage{"UnknownKey", "StarMax = 90\n", "StarMax = 90\nStarMx = 90\n", "StarMx",
                           "run.StarMx: unknown key"},
                    Damage{"OldVersion", "Version = 154", "Version = 153", "Version = 153",
                           "build.Version: must be 154 or later"},
                    Damage{"ZeroWarpGauge", "EarthCoolMax = 300", "EarthCoolMax = 0", "EarthCoolMax = 0",
                           "run.EarthCoolMax: must be above 0"},
                    Damage{"ColourOutOfRange", "  [1.0, 0.93, 0.68],", "  [1.0, 0.93, 1.68],",
                           "[1.0, 0.93, 1.68]", "meteors.Mob_Clr[1][2]: must lie in 0..1"},
                    Damage{"EffectWithoutColour", "EffectLev = 3", "EffectLev = 9", "[projectiles]",
                           "projectiles: EffectLev 9 has no colour in smoke.Smokes_Clr"},
                    Damage{"Syntax", "StarMax = 90", "StarMax = = 90", "StarMax = = 90", "TOML syntax: "},
                    Damage{"NotAWebAddress", "community_page = \"https://", "community_page = \"ftp://",
                           "community_page =", "services.community_page: must be a web address starting with https://"},
                    // Old spellings name the new one; keys the code now works out are refused with the reason.
                    Damage{"FormerSpelling", "half_height = 40", "halfHeight = 40", "halfHeight",
                           "camera.halfHeight: renamed to camera.half_height"},
                    Damage{"DerivedValue", "[ship]\n", "[ship]\nCoolMax = 0.5\n", "CoolMax = 0.5",
                           "ship.CoolMax: no longer read (the shop refresh sets it"},
                    Damage{"DerivedShape", "shotgun_offset = [0, 7]\n", "shotgun_offset = [0, 7]\nmagnet_radius = 3.25\n",
                           "magnet_radius", "triggers.magnet_radius: no longer read"},
                    Damage{"UnusedByABullet", "sprite = \"ufo_bullet\"\n", "sprite = \"ufo_bullet\"\nFarAway = 0\n",
                           "FarAway = 0", "ufo_bullet.FarAway: no longer read"},
                    Damage{"ArmedKindWithoutGun", "UFOMax = 3\n", "", "[[ufos]]", "ufos[0].UFOMax: missing"}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// The hash that recordings carry follows what the game reads, not how the file is written.
TEST(SceneData, ValuesHashFollowsTheValuesNotTheText) {
  const std::string text = ShippedText();
  const uint64_t shipped = scene::ParseSceneData(text, "scene.toml").valuesHash;
  // Changes a comment, the spacing and the spelling of a number (90 to 90.0), and the parse below
  // also gets another file name. None of these may reach the hash.
  const std::string relaid = Replace(Replace(text, "# Design of the progression", "# Design"), "StarMax = 90",
                                     "StarMax   =   90.0  # seconds");
  EXPECT_EQ(scene::ParseSceneData(relaid, "other.toml").valuesHash, shipped);
  // One edit each to a number, a text, a switch and a pool size, always starting from the shipped
  // text so that no edit can hide another. std::pair deduces const char* for both members, which
  // gives literals of different lengths the same type.
  for (auto [from, to] : {std::pair{"StarMax = 90", "StarMax = 91"}, std::pair{"sprite = \"star\"", "sprite = \"stars\""},
                          std::pair{"sound_on = true", "sound_on = false"}, std::pair{"Mobs = 80", "Mobs = 81"}}) {
    SCOPED_TRACE(to);
    EXPECT_NE(scene::ParseSceneData(Replace(text, from, to), "scene.toml").valuesHash, shipped);
  }
}

TEST(SceneData, MissingFileIsAClearError) {
  try {
    scene::LoadSceneData("/nonexistent/scene.toml");
    FAIL() << "accepted";
  } catch (const scene::SceneDataError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/scene.toml:1: scene data: cannot open the file");
  }
}

// The add-ons' starting fire timers (CoolCurA …) land each in its own add-on's slot of the ship.
TEST(SceneData, FireTimersReachTheirAddonsSlots) {
  std::string text = ShippedText();
  // The values differ from each other and from 0, so a timer that lands in another add-on's slot
  // shows up.
  const std::pair<char, float> timers[] = {{'A', 0.1f}, {'B', 0.2f}, {'C', 0.3f}, {'E', 0.5f},
                                           {'F', 0.6f}, {'G', 0.7f}, {'I', 0.9f}};
  for (auto [letter, seconds] : timers)
    text = Replace(text, std::string("CoolCur") + letter + " = 0\n",
                   std::string("CoolCur") + letter + " = " + std::to_string(seconds) + "\n");
  const scene::SceneData data = scene::ParseSceneData(text, "scene.toml");
  // Goes through all the ship's letters, not just those in `timers`: a letter without an entry
  // there must still read 0.
  for (const ship::AddonLetter letter : ship::kAddonLetters) {
    float expected = 0;
    for (auto [named, seconds] : timers)
      if (named == letter.Char()) expected = seconds;
    EXPECT_FLOAT_EQ(data.ship->Addon(letter).CoolCur, expected) << letter.Char();
  }
}

}  // namespace
