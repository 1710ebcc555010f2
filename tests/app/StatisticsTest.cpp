#include <gtest/gtest.h>

#include <fstream>
#include <cmath>
#include <functional>
#include <sstream>

#include "TempDir.hpp"
#include "app/DataDirectory.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/Session.hpp"
#include "app/StatisticsFile.hpp"
#include "core/NumberText.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Ui.hpp"
#include "rocks/StoneMove.hpp"
#include "scene/StatsPanel.hpp"

namespace {

scene::Statistics Figures() {
  scene::Statistics s;
  s.playedSeconds = 59.98333333333121;
  s.bestLightYear = 40.15f;
  s.kills = {{"basic", 12}, {"A", 3}, {"bigbang", 9'007'199'254'740'993}};
  s.earned = 2533154.5;
  s.lost = 0.1;
  s.rockMoney = 248250;
  s.rocksBroken = 31;
  s.questsWon = 2;
  return s;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every figure reads back as written, to the last bit; keys left out are 0.
TEST(StatisticsFile, WhatIsWrittenReadsBackTheSame) {
  const auto parsed = app::ParseStatistics(app::FormatStatistics(Figures()));
  ASSERT_TRUE(std::holds_alternative<scene::Statistics>(parsed)) << std::get<std::string>(parsed);
  EXPECT_EQ(std::get<scene::Statistics>(parsed), Figures());

  const auto sparse = app::ParseStatistics("quests_won = 4\nlater_version_key = \"kept out\"\n");
  ASSERT_TRUE(std::holds_alternative<scene::Statistics>(sparse));
  scene::Statistics expected;
  expected.questsWon = 4;
  EXPECT_EQ(std::get<scene::Statistics>(sparse), expected);
}

TEST(StatisticsFile, RefusesWhatIsNotAFigureSayingWhere) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"played_seconds = [", "line 1"},
      {"\nplayed_seconds = -1.0", "line 2: played_seconds: expected a number of 0 or more"},
      {"rocks_broken = 1.5", "rocks_broken: expected a whole number"},
      {"earned = \"lots\"", "earned: expected a number"},
      {"lost = nan", "lost: expected a number"},
      {"kills = 3", "kills: expected a table"},
      {"[kills]\nbasic = -2", "line 2: basic: expected a whole number"},
  };
  for (const auto& c : cases) {
    const auto parsed = app::ParseStatistics(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_NE(std::get<std::string>(parsed).find(c.said), std::string::npos)
        << c.text << " said: " << std::get<std::string>(parsed);
  }
}

class StatisticsSession : public testing::Test {
 protected:
  StatisticsSession() : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")) {
    std::filesystem::create_directories(dataDir());
  }
  std::filesystem::path dataDir() const { return dir_.path() / "data"; }
  std::filesystem::path file() const { return app::StatisticsFile(dataDir()); }

  // `seconds` of headless play past the title and the comic; `during` runs before every frame.
  void Play(double seconds, std::optional<double> away = std::nullopt,
            const std::function<void(int, app::Session&)>& during = {}) {
    app::SessionConfig config;
    config.dataDir = dataDir();
    config.away.enabled = away.has_value();
    config.away.forcedSeconds = away;
    app::Session session(std::make_unique<app::HeadlessDevice>(seconds, app::Speed::Max), data_, config, out_, err_);
    session.scene().services().input.pointerScreen = {270, 300};
    for (int frame = 0; session.Step(); ++frame) {
      session.scene().services().input.pointerScreen = {270 + 200 * std::sin(frame * 0.05f), 300};
      if (frame == 1 || frame == 2)
        if (auto* start = eng::FindButtonByAction(session.scene(), frame == 1 ? "GMMove.MainStart" : "GMMove.CartoonStart"))
          start->Click();
      if (during) during(frame, session);
    }
    EXPECT_EQ(session.Finish(), 0) << err_.str();
  }
  scene::Statistics Stored() const {
    const auto parsed = app::ParseStatistics(ReadAll(file()));
    EXPECT_TRUE(std::holds_alternative<scene::Statistics>(parsed)) << ReadAll(file());
    return std::holds_alternative<scene::Statistics>(parsed) ? std::get<scene::Statistics>(parsed) : scene::Statistics{};
  }

  apptest::TempDir dir_;
  scene::SceneData data_;
  std::ostringstream out_, err_;
};

int64_t Kills(const scene::Statistics& s) {
  int64_t total = 0;
  for (const auto& [group, count] : s.kills) total += count;
  return total;
}

// The file keeps the totals from one session to the next; an hour away played at the start adds its
// kills and money, never to the time played; rocks broken in one go count with what they paid.
TEST_F(StatisticsSession, SessionsAddUpAndTimeAwayIsNotTimePlayed) {
  {
    eng::PrefStore prefs(app::PrefsFile(dataDir()));
    prefs.SetInt("NewPlayer", 1);  // the title passed before: the time away plays the run
    prefs.SetInt("Stone", 25);
    prefs.SetInt("BasicLevel", 20);
    prefs.Flush();
  }
  Play(20, 3600, [](int frame, app::Session& session) {
    if (frame == 30) session.scene().FindObjectOfType<StoneMove>()->Invoke("ShowRewardedAd");
  });
  const scene::Statistics first = Stored();
  EXPECT_GT(first.playedSeconds, 19);
  EXPECT_LT(first.playedSeconds, 20);
  EXPECT_GT(Kills(first), 100) << "the hour away kills too";
  EXPECT_GT(first.earned, 0);
  EXPECT_GE(first.rocksBroken, 25);  // the hour away may have brought more rocks
  EXPECT_GT(first.rockMoney, 0);

  Play(10, std::nullopt, [&](int frame, app::Session& session) {
    if (frame != 300) return;
    auto* panel = session.scene().FindObjectOfType<scene::StatsPanel>();
    ASSERT_NE(panel, nullptr);
    eng::FindButtonByAction(session.scene(), "StatsPanel.Open")->Click();  // in the menu, hidden: not taken
    EXPECT_FALSE(panel->IsOpen());
    eng::FindButtonByAction(session.scene(), "PlayerMove.ShopOpen")->Click();
    eng::FindButtonByAction(session.scene(), "StatsPanel.Open")->Click();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->Txt_Rocks->text, std::to_string(first.rocksBroken) + "개");
    EXPECT_EQ(panel->Txt_KillsTotal->text, "모두 " + core::FormatPattern(static_cast<double>(Kills(panel->Now())), "#,##0") + "개");
  });
  const scene::Statistics second = Stored();
  // The open menu holds the run: its time is not play.
  EXPECT_NEAR(second.playedSeconds, first.playedSeconds + 5, 0.2);
  EXPECT_GE(Kills(second), Kills(first));
  EXPECT_EQ(second.rocksBroken, first.rocksBroken);
}

// A damaged file costs the statistics only: kept aside with one line, the game's own store untouched,
// and a whole file written at the end.
TEST_F(StatisticsSession, ADamagedFileCostsOnlyTheStatistics) {
  {
    eng::PrefStore prefs(app::PrefsFile(dataDir()));
    prefs.SetInt("BasicLevel", 7);
    prefs.Flush();
  }
  { std::ofstream(file()) << "played_seconds = \x01\x02 half written"; }
  Play(2);
  EXPECT_NE(err_.str().find("statistics.toml is damaged"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("the statistics start again from zero"), std::string::npos) << err_.str();
  EXPECT_EQ(ReadAll(app::StatisticsFile(dataDir()).string() + ".damaged-1"), "played_seconds = \x01\x02 half written");
  EXPECT_EQ(eng::PrefStore(app::PrefsFile(dataDir())).GetInt("BasicLevel", 0), 7);
  EXPECT_LT(Stored().playedSeconds, 2);
}

}  // namespace
