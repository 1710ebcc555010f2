#include "app/PrefsTool.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.hpp"
#include "app/DataDirectory.hpp"
#include "platform/DurableFile.hpp"

namespace {

std::string Show(const std::filesystem::path& dir) {
  std::ostringstream out, err;
  EXPECT_EQ(app::PrefsShow(dir, out, err), 0) << err.str();
  return out.str();
}

int Set(const std::filesystem::path& dir, const char* key, const char* type, const char* value,
        std::string* err = nullptr) {
  std::ostringstream errors;
  int code = app::PrefsSet(dir, key, type, value, errors);
  if (err != nullptr) *err = errors.str();
  return code;
}

// What is set is what the store holds, floats bit for bit, and show prints it back exactly.
TEST(PrefsTool, SetThenShowRoundTrips) {
  apptest::TempDir temp;
  const auto dir = temp.path() / "data";
  EXPECT_EQ(Show(dir), "{}\n");  // nothing stored yet, and nothing created for looking
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_EQ(Set(dir, "SMoney", "text", "1000"), 0);
  EXPECT_EQ(Set(dir, "Test", "int", "-2147483648"), 0);  // a key of no range: any whole number
  EXPECT_EQ(Set(dir, "LightYear", "float", "69.85"), 0);
  EXPECT_EQ(Set(dir, "BurnTime", "float", "0.1"), 0);
  EXPECT_EQ(Show(dir),
            "{\n"
            "  \"BurnTime\": 0.1,\n"
            "  \"LightYear\": 69.85,\n"
            "  \"SMoney\": \"1000\",\n"
            "  \"Test\": -2147483648\n"
            "}\n");
  eng::PrefStore store(app::PrefsFile(dir));
  EXPECT_EQ(store.GetFloat("LightYear", 0), 69.85f);
  EXPECT_EQ((std::filesystem::status(dir).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_all);
}

TEST(PrefsTool, ValuesThatDoNotReadAsTheirTypeChangeNothing) {
  apptest::TempDir temp;
  EXPECT_EQ(Set(temp.path(), "Stone", "int", "7"), 0);
  const std::string before = Show(temp.path());
  struct Case {
    const char* type;
    const char* value;
  };
  for (Case c : {Case{"int", "1.5"}, Case{"int", "2147483648"}, Case{"int", "seven"}, Case{"int", ""},
                 Case{"float", "1e39"}, Case{"float", "nan"}, Case{"float", "1,5"}}) {
    std::string err;
    EXPECT_EQ(Set(temp.path(), "Stone", c.type, c.value, &err), 2) << c.type << " " << c.value;
    EXPECT_NE(err.find("Stone"), std::string::npos) << err;
  }
  EXPECT_EQ(Show(temp.path()), before);
}

}  // namespace

namespace {

// prefs set takes the game's ranges: a value the game could never hold is refused and changes
// nothing, one above a cap that the rules clamp is stored clamped with a note.
TEST(PrefsTool, ValuesOutsideTheGamesRangesAreRefusedOrClamped) {
  apptest::TempDir temp;
  EXPECT_EQ(Set(temp.path(), "Stone", "int", "7"), 0);
  const std::string before = Show(temp.path());
  struct Case {
    const char* key;
    const char* type;
    const char* value;
    const char* says;
  };
  for (Case c : {Case{"LightYear", "float", "-5", "LightYear = -5 is below its floor 0"},
                 Case{"SMoney", "text", "-1", "SMoney = -1 is below its floor 0"},
                 Case{"SMoney", "text", "lots", "SMoney = \"lots\" is not a number"},
                 Case{"BasicLevel", "int", "-1", "BasicLevel = -1 is below its floor 0"}}) {
    std::string err;
    EXPECT_EQ(Set(temp.path(), c.key, c.type, c.value, &err), 2) << c.key;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("the store is unchanged"), std::string::npos) << err;
  }
  EXPECT_EQ(Show(temp.path()), before);
  std::string err;
  EXPECT_EQ(Set(temp.path(), "AddonLev15", "int", "99", &err), 0);
  EXPECT_NE(err.find("AddonLev15 = 99 is above its cap 50, taken as 50"), std::string::npos) << err;
  EXPECT_NE(Show(temp.path()).find("\"AddonLev15\": 50"), std::string::npos);
}

// Looking changes nothing: a damaged store is reported and stays where it is.
TEST(PrefsTool, ShowOnlyLooksAtADamagedStore) {
  apptest::TempDir temp;
  EXPECT_EQ(Set(temp.path(), "Stone", "int", "7"), 0);
  EXPECT_EQ(Set(temp.path(), "Stone", "int", "8"), 0);  // 7 is now the backup
  { std::ofstream(app::PrefsFile(temp.path()), std::ios::trunc) << "not a store\n"; }
  std::ostringstream out, err;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::PrefsShow(temp.path(), out, err), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
  EXPECT_EQ(out.str(), "{\n  \"Stone\": 7\n}\n") << "the backup's values";
  EXPECT_EQ(eng::ReadWholeFile(app::PrefsFile(temp.path())).bytes, "not a store\n");
  EXPECT_FALSE(std::filesystem::exists(app::PrefsFile(temp.path()).string() + ".damaged-1"));
}

}  // namespace
