/*
 * Turns one random roll into the reward of a broken rock and words it for the player. A single
 * table, kRows, holds the thresholds, money formula, text and picture: FindOfRoll scans it by
 * threshold while RowOf indexes it by find, so its order has to serve both. BreakRock draws the
 * reward; RewardWords and PictureOf read the same row afterwards.
 */
#include "rocks/RockRewards.hpp"

#include <array>
#include <limits>
#include <string_view>

#include "core/NumberText.hpp"
#include "platform/Random.hpp"

namespace rocks {
namespace {

struct Row {
  float upTo;  // rolls up to this value, after the previous row's
  RockFind find;
  double perKill, base;  // money = killStones × perKill + base
  std::string_view text;  // the find, its amount in place {0}
  size_t picture;
};
constexpr std::array<Row, 5> kRows{{
    {40, RockFind::Pebble, 5, 100, "돌맹이가 나왔습니다! (+{0}원)", 0},
    {60, RockFind::IronOre, 10, 150, "철광석이 나왔습니다! (+{0}원)", 1},
    {80, RockFind::PowerStones, 0, 0, "파워스톤이 나왔습니다! (+{0}개)", 4},
    {95, RockFind::Gold, 50, 300, "금이 나왔습니다! (+{0}원)", 2},
    {std::numeric_limits<float>::infinity(), RockFind::Diamond, 200, 500, "다이아가 나왔습니다! (+{0}원)", 3},
}};
constexpr float kRollMax = 100;
constexpr int32_t kPowerStonesMin = 1, kPowerStonesEnd = 11;

constexpr bool RowsInFindOrder() {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<size_t>(kRows[i].find) != i) return false;
  return true;
}
static_assert(RowsInFindOrder(), "RowOf indexes the table by find");
const Row& RowOf(RockFind find) { return kRows[static_cast<size_t>(find)]; }

}  // namespace

RockFind FindOfRoll(float roll) {
  // The first match wins, so the thresholds must rise down the table: 40 is still Pebble, 40.5 is
  // IronOre.
  for (const Row& row : kRows)
    if (roll <= row.upTo) return row.find;
  // Only a NaN roll gets here, since the last row's infinity takes every other value.
  return RockFind::Diamond;
}

RockReward BreakRock(eng::Random& random, double killStones) {
  RockReward reward;
  reward.find = FindOfRoll(random.RangeFloat(0, kRollMax));
  if (reward.find == RockFind::PowerStones) {
    reward.powerStones = random.RangeInt(kPowerStonesMin, kPowerStonesEnd);
  } else {
    const Row& row = RowOf(reward.find);
    // With 20 meteors destroyed, gold pays 20 × 50 + 300 = 1300.
    reward.money = killStones * row.perKill + row.base;
  }
  return reward;
}

eng::LocalText RewardWords(const RockReward& reward) {
  const Row& row = RowOf(reward.find);
  if (reward.find == RockFind::PowerStones) return {std::string(row.text), {core::Digits(reward.powerStones)}};
  return {std::string(row.text), {core::FormatPattern(reward.money, "#,##0")}};
}

std::string RewardText(const RockReward& reward) {
  return eng::Texts{}.Say(RewardWords(reward));
}

size_t PictureOf(RockFind find) { return RowOf(find).picture; }

}  // namespace rocks
