// The upgrade shop as the player sees it: cost, level and stat labels, locks, maxima and purchases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/autoplay/UpgradeModel.hpp"
#include "core/NumberText.hpp"
#include "ship/ShipFixture.hpp"

namespace ship_test {
namespace {

// Checks the shop through its label texts and through what purchases do to levels and wallet. The
// tests write levels straight into the player's state, and AddonShopSet then turns them into stats
// and labels, so a label read before a refresh still shows the older level. BuyAddon and BasicUp
// refresh by themselves. Rows are numbered as in the add-on array, with −1 for the basic weapon,
// while the app's forecast functions count the basic weapon as row 0.
constexpr int kBasic = -1;

class Shop : public ShipFixture {
 protected:
  void SetUp() override { Start(); }

  // Every other row high enough to open any row, the row under test at `level`.
  void OnlyRowAt(int row, int32_t level) {
    // The highest prerequisite in the shop is level 60, so 100 in the other rows keeps the tested
    // row from showing a lock text instead of its price.
    player->State().levels.BasicLevel = row == kBasic ? level : 100;
    for (int i = 0; i < PlayerMove::kAddons; ++i)
      player->State().levels.AddonLev[static_cast<size_t>(i)] = i == row ? level : 100;
    player->AddonShopSet();
  }
  // Returns the live label text, so the reference shows the new text after the next refresh.
  const std::string& Cost(int row) const {
    return row == kBasic ? player->Txt_LevelCost->text : player->Addons[static_cast<size_t>(row)].Txt_LevelCost->text;
  }
  const std::string& About(int row) const { return player->Addons[static_cast<size_t>(row)].Txt_About->text; }
};

// The autoplayer forecasts by the shop's own rules: at every level, with every row at that level, each
// row shows the price and stones of the forecast, a finished row its end and a locked row its lock
// exactly where the forecast's prerequisite says; each super row shows the forecast's price.
TEST_F(Shop, TheAutoplayersForecastIsTheShopsPriceAtEveryLevel) {
  state::Levels& levels = player->State().levels;
  // Builds the expected label from a forecast. The line for stones appears only when the row costs
  // any, as in \"비용 : 70원\" against \"비용 : 300원\" followed by one stone.
  auto cost = [](double price, int64_t stones) {
    std::string text = "비용 : " + core::FormatPattern(price, "#,##0") + "원";
    return stones > 0
               ? text + "\n파워스톤 " + core::FormatPattern(static_cast<double>(stones), "#,##0") + "개"
               : text;
  };
  for (int32_t level = 0; level <= 5000; ++level) {
    levels.BasicLevel = level;
    // Filled afresh on every pass, because the refresh cuts rows beyond their maximum back to it
    // in this same array.
    std::fill(levels.AddonLev.begin(), levels.AddonLev.end(), level);
    std::fill(levels.SuperLevels.begin(), levels.SuperLevels.end(), level);
    player->AddonShopSet();
    player->SuperSet();
    for (int row = 0; row < app::kShopRows; ++row) {
      // The forecast's row 0 is the basic weapon, which Cost knows as −1, hence the shift by one.
      const std::string& shown = Cost(row - 1);
      // A row with a smaller maximum stays there while the loop goes on: P, for example, stands at
      // 50 for all higher levels.
      const int32_t at = std::min(level, app::RowMaxLevel(row));
      const std::optional<app::Prerequisite> opens = app::PrerequisiteOf(row);
      // The order of the three cases is the shop's own: a finished row says so even if its
      // prerequisite is not met, and only an unfinished one can show a lock.
      if (at >= app::RowMaxLevel(row)) {
        ASSERT_EQ(shown, "강화 완료") << "row " << row << " level " << level;
      } else if (opens && level < opens->level) {
        // rfind with position 0 gives 0 only if the text starts with the price prefix, so any lock
        // text passes here; the exact wording has a test of its own.
        ASSERT_NE(shown.rfind("비용", 0), 0u) << "row " << row << " level " << level << " is locked";
      } else {
        ASSERT_EQ(shown, cost(app::ForecastPrice(row, at), app::RowStones(row)))
            << "row " << row << " level " << level;
      }
    }
    for (int super = 0; super < app::kSuperRows; ++super) {
      const double price = app::ForecastSuperPrice(super, level);
      if (price >= 100e9) continue;  // the label goes on to the money cap, a purchase stops here
      ASSERT_EQ(player->Super_Moneys[static_cast<size_t>(super)]->text,
                cost(price, app::SuperStones(super, level)))
          << "super " << super << " level " << level;
    }
  }
}

// The basic weapon's figures fit 50 × 1.2^level with the fraction dropped: level 10 gives 309.58,
// shown as 309. Level 86 would pass 300,000,000 and is held there. Row 15 rises evenly instead, by
// 15,000,000 a level from 10,000,000.
TEST_F(Shop, PricesAtLevelsZeroOneTenAndTheCaps) {
  struct Case {
    int row;
    int32_t level;
    const char* cost;
  };
  const Case cases[] = {
      {kBasic, 0, "비용 : 50원"},
      {kBasic, 1, "비용 : 60원"},
      {kBasic, 10, "비용 : 309원"},
      {kBasic, 85, "비용 : 268,767,892원"},
      {kBasic, 86, "비용 : 300,000,000원"},
      {kBasic, 500, "비용 : 300,000,000원"},
      {0, 0, "비용 : 70원"},
      {0, 1, "비용 : 87원"},
      {0, 10, "비용 : 651원"},
      {1, 0, "비용 : 90원"},
      {2, 0, "비용 : 110원"},
      {3, 0, "비용 : 130원"},
      {4, 0, "비용 : 150원"},
      {4, 1, "비용 : 194원"},  // the widened base: not 195
      {4, 10, "비용 : 2,067원"},
      {5, 0, "비용 : 170원"},
      {5, 1, "비용 : 220원"},
      {6, 0, "비용 : 190원"},
      {7, 0, "비용 : 210원"},
      {8, 0, "비용 : 230원"},
      {9, 0, "비용 : 250원"},
      {10, 0, "비용 : 270원"},
      {11, 0, "비용 : 290원"},
      {12, 0, "비용 : 300원\n파워스톤 1개"},
      {12, 1, "비용 : 405원\n파워스톤 1개"},
      {13, 0, "비용 : 300원\n파워스톤 1개"},
      {14, 0, "비용 : 300원\n파워스톤 1개"},
      {15, 0, "비용 : 10,000,000원\n파워스톤 2개"},
      {15, 1, "비용 : 25,000,000원\n파워스톤 2개"},
  };
  for (const Case& c : cases) {
    OnlyRowAt(c.row, c.level);
    EXPECT_EQ(Cost(c.row), c.cost) << "row " << c.row << " level " << c.level;
  }
}

// Each row is read on both sides of the level where its cap sets in. Row 15 costs 10,000,000 + 32
// × 15,000,000 = 490,000,000 at level 32; level 33 would give 505,000,000 and shows 500,000,000.
TEST_F(Shop, EveryRowReachesItsCapAtItsLevel) {
  struct Case {
    int row;
    int32_t capLevel;
    const char* below;  // the price one level before
    const char* cap;
  };
  const Case cases[] = {
      {0, 69, "272,256,918", "300,000,000"},  {1, 68, "280,035,687", "300,000,000"},
      {2, 67, "273,812,672", "300,000,000"},  {3, 66, "258,877,435", "300,000,000"},
      {4, 56, "277,315,893", "300,000,000"},  {5, 55, "241,762,582", "300,000,000"},
      {6, 55, "270,205,239", "300,000,000"},  {7, 55, "298,647,895", "300,000,000"},
      {8, 54, "251,608,126", "300,000,000"},  {9, 54, "273,487,094", "300,000,000"},
      {10, 54, "295,366,061", "300,000,000"}, {11, 53, "244,034,646", "300,000,000"},
      {12, 49, "540,931,796", "600,000,000"}, {13, 47, "296,807,559", "300,000,000"},
      {14, 47, "296,807,559", "300,000,000"}, {15, 33, "490,000,000", "500,000,000"},
  };
  for (const Case& c : cases) {
    OnlyRowAt(c.row, c.capLevel - 1);
    // Only the start is compared, since rows that take stones have a second line. The closing
    // \"원\" keeps a longer number with the same first digits from passing.
    EXPECT_EQ(Cost(c.row).rfind(std::string("비용 : ") + c.below + "원", 0), 0u) << "row " << c.row;
    OnlyRowAt(c.row, c.capLevel);
    EXPECT_EQ(Cost(c.row).rfind(std::string("비용 : ") + c.cap + "원", 0), 0u) << "row " << c.row;
  }
}

// The array follows the add-on index. Each text names the row that opens this one and the level it
// must have reached.
TEST_F(Shop, LockedRowsNameWhatOpensThem) {
  player->AddonShopSet();  // every level 0
  const char* locked[PlayerMove::kAddons] = {
      "기본 무기 레벨 10 이상",       "기본 무기 레벨 30 이상",    "기본 무기 레벨 40 이상",
      "기본 무기 레벨 50 이상",       "보조 무기 레벨 35 이상",    "GPS 추적 미사일 레벨 35 이상",
      "기폭 미사일 레벨 35 이상",     "플라즈마 레이저 레벨 35 이상", "후방 무기 레벨 30 이상",
      "소형 인공위성 레벨 30 이상",   "EMP 충격파 레벨 40 이상",   "자기장 방출기 레벨 50 이상",
      "측방 무기 레벨 60 이상",       "미니 로봇 레벨 60 이상",    "파워 샷건 레벨 60 이상",
      "냉동탄 레벨 60 이상",
  };
  for (int i = 0; i < PlayerMove::kAddons; ++i) EXPECT_EQ(Cost(i), locked[i]) << "row " << i;
}

// Level 9 is one short of the prerequisite, so the purchase must leave both level and money alone
// although 1000 would pay for it. At level 10 the price of 70 leaves 930.
TEST_F(Shop, LockedRowCannotBeBoughtUntilItsPrerequisite) {
  player->State().wallet.Money = 1000;
  player->State().levels.BasicLevel = 9;
  player->BuyAddon(addon::A, 1);
  EXPECT_EQ(player->State().levels.AddonLev[0], 0);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 1000);
  EXPECT_EQ(Cost(0), "기본 무기 레벨 10 이상");

  player->State().levels.BasicLevel = 10;
  // The level was written directly, so the label would still show the lock without this refresh.
  player->AddonShopSet();
  EXPECT_EQ(Cost(0), "비용 : 70원");
  player->BuyAddon(addon::A, 1);
  EXPECT_EQ(player->State().levels.AddonLev[0], 1);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 930);
  EXPECT_EQ(player->Addons[0].Txt_Level->text, "- 레벨 : 1");
}

// The basic level is 0 here, so these rows are locked and finished at once, and the finished text
// wins. No refresh is called: the labels come from BuyAddon, which updates all rows even when it
// sells nothing.
TEST_F(Shop, RowAtItsMaximumIsCompleteEvenWhenLocked) {
  player->State().wallet.Money = 1e11;
  player->State().wallet.PowerStone = 100;
  player->State().levels.AddonLev[0] = 5000;
  player->State().levels.AddonLev[addon::M.index] = 500;
  player->State().levels.AddonLev[addon::P.index] = 50;
  player->BuyAddon(addon::M, 1);
  player->BuyAddon(addon::P, 100);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 1e11);
  EXPECT_EQ(player->State().wallet.PowerStone, 100);
  for (int row : {0, addon::M.index, addon::P.index}) EXPECT_EQ(Cost(row), "강화 완료") << "row " << row;
}

// The refresh writes the cut levels back into the state, not just into the labels, which is why
// the later Save stores 500. At that level the chance of M is 90 percent.
TEST_F(Shop, StoredLevelsOutOfRangeAreCutAtTheRefresh) {
  player->State().levels.AddonLev[addon::M.index] = 600;
  player->State().levels.AddonLev[0] = -4;
  player->AddonShopSet();
  EXPECT_EQ(player->State().levels.AddonLev[addon::M.index], 500);
  EXPECT_EQ(player->State().levels.AddonLev[0], 0);
  EXPECT_FLOAT_EQ(player->PersentM, 90);
  player->Save();
  EXPECT_EQ(prefs.GetInt("AddonLev12", -1), 500);
}

// A hundredfold purchase buys level by level at the rising price and keeps what it could pay for,
// rather than asking for the whole sum first.
TEST_F(Shop, HundredFoldStopsWhenTheMoneyRunsOut) {
  player->State().wallet.Money = 50 + 60 + 72 + 85;  // three levels, and 85 short of the fourth's 86
  player->BasicUp100();
  EXPECT_EQ(player->State().levels.BasicLevel, 3);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 85);
  EXPECT_EQ(player->Txt_Level->text, "- 레벨 : 3");
  EXPECT_EQ(Cost(kBasic), "비용 : 86원");
}

// From 45 to the maximum of 50 there are five purchases at two stones each. The other 95 of the
// hundred must cost nothing.
TEST_F(Shop, HundredFoldStopsAtTheMaximum) {
  player->State().wallet.Money = 1e11;
  player->State().wallet.PowerStone = 1000;
  OnlyRowAt(addon::P.index, 45);
  player->BuyAddon(addon::P, 100);
  EXPECT_EQ(player->State().levels.AddonLev[addon::P.index], 50);
  EXPECT_EQ(player->State().wallet.PowerStone, 1000 - 5 * 2);
}

// Money and stones are both checked before either is taken: with one stone of the two needed, the
// 20,000,000 stay whole. The second stone lets the purchase through for 10,000,000 and both
// stones.
TEST_F(Shop, StoneRowsNeedEveryStoneBeforeTakingAny) {
  OnlyRowAt(addon::P.index, 0);
  player->State().wallet.Money = 20'000'000;
  player->State().wallet.PowerStone = 1;
  player->BuyAddon(addon::P, 1);
  EXPECT_EQ(player->State().levels.AddonLev[addon::P.index], 0);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 20'000'000);
  EXPECT_EQ(player->State().wallet.PowerStone, 1);

  player->State().wallet.PowerStone = 2;
  player->BuyAddon(addon::P, 1);
  EXPECT_EQ(player->State().levels.AddonLev[addon::P.index], 1);
  EXPECT_DOUBLE_EQ(player->State().wallet.Money, 10'000'000);
  EXPECT_EQ(player->State().wallet.PowerStone, 0);
}

// An add-on label and the basic stat label are null, and the list of super prices is shorter than
// the number of super rows. The refresh has to pass over all of these, and the purchase of the
// basic weapon still goes through.
TEST_F(Shop, LabelsTheSceneLacksAreSkipped) {
  player->Addons[3].Txt_LevelCost.Reset();
  player->Txt_About.Reset();
  player->Super_Moneys.resize(2);
  player->State().wallet.Money = 100;
  player->BasicUp();
  player->BuySuper(super::E);
  EXPECT_EQ(player->State().levels.BasicLevel, 1);
  EXPECT_EQ(player->Txt_Level->text, "- 레벨 : 1");
}

TEST_F(Shop, BasicRateReachesTenShotsASecondAtLevelEighty) {
  struct Case {
    int32_t level;
    const char* about;
  };
  const Case cases[] = {
      {0, "- 공격력 1\n- 연사력 2.00"},
      {79, "- 공격력 396\n- 연사력 9.52"},
      {80, "- 공격력 401\n- 연사력 10.00"},
      {81, "- 공격력 406\n- 연사력 10.00"},
  };
  for (const Case& c : cases) {
    OnlyRowAt(kBasic, c.level);
    EXPECT_EQ(player->Txt_About->text, c.about) << c.level;
  }
  // The last case left the row at level 81, where the cooldown would be 0.095 s without its lower
  // bound.
  EXPECT_FLOAT_EQ(player->CoolMax, 0.1f);
}

// Whole-number powers are rounded, not cut: row 6 has 4.5 × 501 = 2254.5 and shows 2255. Rows 14
// and 15 share the same cooldown at level 10, 300 − 5.5 × 10 = 245 s.
TEST_F(Shop, StatLabelsOfEachKindOfRow) {
  struct Case {
    int row;
    const char* about;
  };
  // Basic level 100 (power 501), the row at level 10.
  const Case cases[] = {
      {0, "- 공격력 1002\n- 연사력 2.22"},
      {3, "- 공격력 601.20"},
      {6, "- 공격력 2255\n- 연사력 0.33"},
      {7, "- 둔화율 42.89%\n- 범위 9.65"},
      {10, "- 공격력 6764\n- 연사력 0.56"},
      {11, "- 지속력 1.00초\n- 확률 20%"},
      {12, "- 추가피해 150%\n- 확률 15%"},
      {14, "- 공격력 23046\n- 쿨타임 245.0초"},
      {15, "- 지속력 5.5초\n- 쿨타임 245.0초"},
  };
  for (const Case& c : cases) {
    OnlyRowAt(c.row, 10);
    EXPECT_EQ(About(c.row), c.about) << "row " << c.row;
  }
}

}  // namespace
}  // namespace ship_test
