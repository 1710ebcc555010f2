// The catch-up's progress panel: its bar and its words agree with the time it says is left.
#include "scene/AwayPanel.hpp"

#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "scene/BuiltScene.hpp"

namespace {

TEST(AwayProgress, ABudgetThatEndsFirstFillsTheBarTowardWhatWillBePlayed) {
  scenetest::BuiltGame game;
  game.Run(0.1);
  auto* panel = game.scene->FindObjectOfType<scene::AwayPanel>();
  ASSERT_NE(panel, nullptr);
  const auto bar = [&] { return panel->Img_CatchUpBar->fillAmount; };
  const auto words = [&] { return panel->Txt_CatchUp->text; };

  // A week at 1.5 %, played 10,000 times faster than real time, 12 s of the budget left.
  const double week = 7 * 86400.0, played = 0.015 * week;
  panel->ShowProgress(played, week, 10'000, 12);
  EXPECT_NEAR(bar(), played / (played + 120'000), 1e-6);
  EXPECT_NE(words().find("남은 시간 12초"), std::string::npos) << words();
  EXPECT_NE(words().find("그 빠르기로 추정합니다"), std::string::npos) << words();

  // Everything left fits in the time left: the bar is the share of the span, nothing is estimated.
  panel->ShowProgress(3600, 7200, 600, 6);
  EXPECT_FLOAT_EQ(bar(), 0.5f);
  EXPECT_EQ(words().find("추정"), std::string::npos) << words();
}

}  // namespace
