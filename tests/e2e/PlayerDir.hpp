#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "JsonValue.hpp"
#include "RunBinary.hpp"

namespace e2e {

// The script of a scenario, kept beside the tests.
inline std::string ScriptFile(const std::string& name) { return ORBALUNE_REPO_DIR "/tests/e2e/scripts/" + name; }

// One player's machine, as the game sees it: a fresh data directory, driven through the real binary.
class PlayerDir {
 public:
  std::string data() const { return (dir_.path() / "data").string(); }
  const std::filesystem::path& root() const { return dir_.path(); }

  // Stores preference values (key, type, value) with `orbalune prefs set`, as a player would.
  void SetPrefs(std::initializer_list<std::tuple<std::string, const char*, std::string>> values) const {
    for (const auto& [key, type, value] : values) {
      Outcome r = RunGame({"prefs", "set", "--data-dir", data(), key, type, "--", value});
      ASSERT_EQ(r.exitCode, 0) << "prefs set " << key << ": " << r.err;
    }
  }

  // A script made by the test: the lines of these scripts under tests/e2e/scripts/, one after the
  // other, written into this directory; its path.
  std::string JoinedScript(const std::string& name, std::initializer_list<std::string> parts) const {
    std::string text;
    for (const std::string& part : parts) text += ReadFile(ScriptFile(part));
    const std::string path = (dir_.path() / name).string();
    WriteFile(path, text);
    return path;
  }

  // A headless run with this script (a file under tests/e2e/scripts/, or a path); its summary,
  // parsed. `extra` are further options (--services ...).
  Json Play(const std::string& script, double seconds, int seed, std::vector<std::string> extra = {}) {
    const std::string summary = (dir_.path() / ("summary" + std::to_string(++runs_) + ".json")).string();
    std::vector<std::string> args{"--headless", "--seconds", std::to_string(seconds), "--seed", std::to_string(seed),
                                  "--script",
                                  script.find('/') == std::string::npos ? ScriptFile(script) : script, "--data-dir", data(), "--summary", summary};
    args.insert(args.end(), extra.begin(), extra.end());
    last_ = RunGame(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    if (last_.exitCode != 0) return Json::Parse("{}");
    return Json::Parse(ReadFile(summary));
  }
  const Outcome& lastRun() const { return last_; }

  // A tool's JSON output (`prefs show`, `save show`), parsed.
  Json Tool(std::vector<std::string> args) const {
    args.insert(args.end(), {"--data-dir", data()});
    Outcome r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Json::Parse(r.exitCode == 0 ? r.out : "{}");
  }

 private:
  apptest::TempDir dir_;
  Outcome last_;
  int runs_ = 0;
};

}  // namespace e2e
