#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ship/AddonLetter.hpp"

namespace app {

// The autoplayer's understanding of the shop, as a player who has read the help and watched the
// labels builds it: what each weapon does per level, how prices grow and which row opens which. The
// current levels, prices and locks always come from the shop's labels; this model forecasts the
// levels after them by the shop's own price rules (state/ShopRules.hpp) and reckons damage (a
// player's estimate, not the game's rule).

// The shop's rows as the menu lists them: the basic weapon (row 0), then add-on A … P at their letters'
// shop rows (ship/AddonLetter.hpp); the super rows by the super letters' indexes.
inline constexpr int kShopRows = ship::kShopRows;
inline constexpr int kSuperRows = ship::kSuperCount;
inline constexpr int kRowP = ship::addon::P.ShopRow();
inline constexpr int kSuperE = ship::super::E.index;

struct Loadout {
  std::array<int32_t, kShopRows> rows{};
  std::array<int32_t, kSuperRows> supers{};
};

// Damage per second of the whole ship: against a crowd of meteors all around (each weapon weighted by
// how much of its fire finds a meteor) and against one big target in the line of fire (quest bosses).
struct Firepower {
  double crowd = 0;
  double single = 0;
};

// `armour` is the share of a hit that gets through (1: none stopped); penetration adds to it.
Firepower Reckon(const Loadout& loadout, double armour);

// The share of a hit the autoplayer expects ordinary meteors to let through at a distance: full near
// Earth, thicker far out (the penetration upgrades only pay there).
double ExpectedArmour(double lightYears);

// The price of a row's level `level` (money) and its power stones, by the shop's rules; the label's
// price is used instead for the next level whenever it has been read.
double ForecastPrice(int row, int32_t level);
int32_t RowStones(int row);
int32_t RowMaxLevel(int row);
// The row and level that open `row`; none for the basic weapon.
struct Prerequisite {
  int row;
  int32_t level;
};
std::optional<Prerequisite> PrerequisiteOf(int row);
double ForecastSuperPrice(int super, int32_t level);
int32_t SuperStones(int super, int32_t level);

// What the shop labels said when last read.
struct ShopReading {
  Loadout levels;
  std::array<std::optional<double>, kShopRows> price;  // money for the next level; none when locked or done
  std::array<bool, kShopRows> done{};                  // "강화 완료"
  std::array<std::optional<double>, kSuperRows> superPrice;
  std::array<int64_t, kSuperRows> superStones{};
  double money = 0;
  int64_t powerStones = 0;
};

// One purchase to make now: a shop row (index 0 … 16) or a super row, with the reason.
struct Purchase {
  bool super = false;
  int row = 0;
  double price = 0;
  int64_t stones = 0;
  std::string why;
};

struct PurchasePlan {
  std::optional<Purchase> now;  // buy this
  double savingFor = 0;         // else: the price of the better purchase it waits for (0: none)
};

// What the plan aims at besides the crowd around the ship.
struct PlanGoals {
  double reachableMoney = 0;         // money it can have within a short wait (funds plus income)
  std::optional<double> bossArmour;  // a quest boss it cannot beat yet, by the share of a hit it takes
};

// The purchase that adds the most damage per unit of price, counting the levels a locked row needs
// first. Damage counts as the relative gain against the crowd (penetration only where the armour
// expected at `lightYears` stops part of a hit) plus the relative gain against the boss of `goals`. It
// waits for a clearly better purchase that the reachable money covers, else takes the best at hand.
// Super E is never chosen here.
PurchasePlan BestDamagePurchase(const ShopReading& shop, double lightYears, const PlanGoals& goals);

}  // namespace app
