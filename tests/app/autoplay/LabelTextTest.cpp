#include "app/autoplay/LabelText.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  std::vector<double> numbers;
};

// The labels as the game writes them, and what a player reads off them.
TEST(LabelText, ReadsTheNumbersOfTheGamesLabels) {
  const Case cases[] = {
      {"- 자금 : 1,234,567원", {1234567}},  // the bullet dash is not a minus
      {"-1,500원", {-1500}},                // a loss text is
      {"- 공격력 12\n- 연사력 2.50", {12, 2.5}},
      {"비용 : 80,000,000원\n파워스톤 1개", {80000000, 1}},
      {"- 자금 : 1555,000,000원", {1555000000}},  // grouping as the quest reward writes it
      {"거대 운석을 파괴하라!\n(체력 : 650만 ~ 750만, 데미지 감소 50%)", {6500000, 7500000, 50}},
      {"1 / 3", {1, 3}},
      {"- 지구로 부터 : 0.00광년", {0}},
      {"강화 완료", {}},
      {"1,2,", {12}},  // a separator only counts between digits
      {"3.", {3}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::NumbersIn(c.text), c.numbers) << c.text;
}

TEST(LabelText, OneNumberByIndex) {
  EXPECT_EQ(app::NumberIn("▣ 자금 : 5원\n▣ 파워스톤: 7개", 1), 7);
  EXPECT_EQ(app::NumberIn("▣ 자금 : 5원", 1), std::nullopt);
}

}  // namespace
