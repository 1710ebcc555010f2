// End to end: the Mars quest from the offer to the reward, then the reward's rocks broken at once.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "PlayerDir.hpp"
#include "scene/SceneData.hpp"

namespace {

// The run controller's buttons that the quest switches off and on.
const char* const kControlButtons[] = {"But_MovUp", "But_MovSp", "But_MovDw", "But_Menu", "But_WarpEarth",
                                       "Skill_Warp", "But_Save", "But_Load"};

bool ControlsLocked(const e2e::Json& summary) {
  for (const char* name : kControlButtons)
    if (!summary["lockedButtons"].Contains(name)) return false;
  return true;
}

// "1,234,567" → 1234567.
double Grouped(std::string digits) {
  std::erase(digits, ',');
  return std::stod(digits);
}

TEST(QuestE2e, MarsWonThenEveryRockBrokenAtOnce) {
  e2e::PlayerDir player;
  // Strong enough through stored levels: a basic level of 3,000 and both robots at 1,000 with super B
  // at 100 (full penetration) hit for millions; super E 14 warps to 70 light-years.
  player.SetPrefs({{"NewPlayer", "int", "1"},
                   {"SMoney", "text", "1000"},
                   {"BasicLevel", "int", "3000"},
                   {"AddonLev9", "int", "1000"},
                   {"AddonLev13", "int", "1000"},
                   {"SuperLevels1", "int", "100"},
                   {"SuperLevels4", "int", "14"}});

  // The offer, at Mars: the run stops and the controls lock.
  const e2e::Json offer = player.Play("mars_offer.txt", 1, 1);
  EXPECT_EQ(offer["LightYear"].Number(), 70);
  EXPECT_TRUE(offer["panels"].Contains("UI_QuestBf"));
  EXPECT_EQ(offer["labels"]["Txt_QuestInf"].Text(), "거대 운석을 파괴하라!\n(체력 : 650만 ~ 750만, 데미지 감소 50%)");
  EXPECT_FALSE(offer["GameStart"].Bool());
  EXPECT_TRUE(ControlsLocked(offer));
  EXPECT_EQ(offer["KillStones"].Whole(), 0);

  // After a restart the quest is still ready (an offer left open starts no cooldown): accepted and won.
  const e2e::Json won = player.Play("mars_fight.txt", 10, 1);
  EXPECT_EQ(won["labels"]["Txt_QuestEnd"].Text(), "★ 퀘스트 성공 ★");
  EXPECT_EQ(won["labels"]["Txt_QuestGet"].Text(), "- 자금 : 250,000,000원\n- 암석 : 50개");
  EXPECT_TRUE(won["panels"].Contains("UI_QuestAf"));
  EXPECT_EQ(won["stats"].NumberOr("quests.won", 0), 1);
  EXPECT_TRUE(ControlsLocked(won));
  EXPECT_FALSE(won["GameStart"].Bool());
  const scene::SceneData data = scene::LoadSceneData(ORBALUNE_REPO_DIR "/data/scene.toml");
  // The cooldown started at the acceptance and ran only during the fight's live seconds.
  EXPECT_LT(won["QuestCoolCur"][0].Number(), data.run->QuestCoolMax[0]);
  EXPECT_GT(won["QuestCoolCur"][0].Number(), data.run->QuestCoolMax[0] - 10);
  // Only the giant died in the fight, so the money grew by the quest's 250,000,000 and the giant's own
  // kill pay, 10 × (its money factor × 70 light-years + 1).
  ASSERT_EQ(won["KillStones"].Whole(), offer["KillStones"].Whole() + 1);
  const double giantPay = 10.0 * (data.kings.pool->Mob_Mya[0] * std::min(70.0f, data.kings.pool->Mob_Max[0]) + 1);
  EXPECT_EQ(won["Money"].Number() - offer["Money"].Number(), 250'000'000 + giantPay);
  EXPECT_EQ(won["Stone"].Whole() - offer["Stone"].Whole(), 50);

  // The 50 rocks in one mass breaking: its summary shows what it paid.
  const e2e::Json broken = player.Play("break_all_rocks.txt", 2, 1);
  EXPECT_TRUE(broken["panels"].Contains("UI_OneShot"));
  const std::string text = broken["labels"]["Txt_Get"].Text();
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(text, parts, std::regex("- 추가자금 : ([0-9,]+)원\n- 파워스톤 : ([0-9,]+)개"))) << text;
  EXPECT_EQ(broken["Stone"].Whole(), 0);
  EXPECT_GT(Grouped(parts[1]), 0);
  EXPECT_EQ(broken["Money"].Number(), won["Money"].Number() + Grouped(parts[1]));
  EXPECT_EQ(broken["PowerStone"].Number(), won["PowerStone"].Number() + Grouped(parts[2]));
  EXPECT_TRUE(broken["lockedButtons"].Contains("But_OneShot"));  // until the summary is closed
  EXPECT_EQ(broken["labels"]["Txt_StoneNum"].Text(), "남은 암석 : 0개");
}

}  // namespace
