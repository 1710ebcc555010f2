#include "app/PrefsTool.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.hpp"
#include "app/DataDirectory.hpp"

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
