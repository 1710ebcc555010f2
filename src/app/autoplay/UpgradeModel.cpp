#include "app/autoplay/UpgradeModel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "state/ShopRules.hpp"

namespace app {

namespace {

namespace addon = ship::addon;
constexpr int kBasicRow = ship::kBasicShopRow;
constexpr int kRowH = addon::H.ShopRow(), kRowL = addon::L.ShopRow(), kRowM = addon::M.ShopRow(),
              kRowO = addon::O.ShopRow();
constexpr int kNoSuper = -1;
constexpr int32_t kNoMax = std::numeric_limits<int32_t>::max();

// A weapon as the player sees it fire: shots per volley, damage factor and cooldown per level, how much
// of its fire finds a crowd (side and rear guns, the orbiting satellite: half; blasts and waves hit
// several) and whether it hits a big target in the line of fire.
struct Weapon {
  int row;
  int shots;
  double factor0, factorStep;
  double cool0, coolStep, coolFloor;
  double crowdShare, singleShare;
  bool crits;      // add-on M's critical hits apply
  int superGroup;  // which penetration it carries
};

// clang-format off
constexpr Weapon kWeapons[] = {
  {kBasicRow, 1, 1, 0,    0.5, 0.005, 0.1,  1,   1, true,  0},  // basic weapon
  {addon::A.ShopRow(), 2, 1, 0.1,  0.5, 0.005, 0.1,  1,   1, true,  0},  // A forward guns
  {addon::B.ShopRow(), 2, 1, 0.2,  0.5, 0.005, 0.1,  1,   1, false, 1},  // B homing missiles
  {addon::C.ShopRow(), 2, 1, 0.3,  0.5, 0.005, 0.2,  1.5, 1, false, 2},  // C exploding missiles (and their blast)
  {addon::D.ShopRow(), 1, 0.2, 0.1, 0.25, 0,   0.25, 1,   1, false, 3},  // D laser, four hits a second
  {addon::E.ShopRow(), 1, 1, 0.2,  0.5, 0.005, 0.1,  0.5, 0, true,  0},  // E rear gun
  {addon::F.ShopRow(), 1, 1, 0.3,  0.5, 0.005, 0.1,  0.5, 0, false, 1},  // F satellite
  {addon::G.ShopRow(), 1, 1, 0.35, 3.5, 0.05,  1,    3,   0, false, 2},  // G shock wave around the ship
  {addon::I.ShopRow(), 2, 1, 0.2,  0.5, 0.005, 0.1,  0.5, 0, true,  0},  // I side guns
  {addon::J.ShopRow(), 1, 1, 0.4,  0.5, 0.005, 0.2,  1,   1, false, 1},  // J robot
  {addon::K.ShopRow(), 1, 1, 1.25, 2,   0.02,  1,    2,   0, false, 2},  // K shotgun ahead of the ship
  {addon::N.ShopRow(), 1, 1, 0.6,  0.5, 0.005, 0.15, 1,   1, false, 1},  // N second robot
};
// clang-format on

// The BigBang hits everything on screen; before add-on O it does three shots' damage every 300 s.
constexpr double kBigBangCrowd = 10;

double Cooldown(const Weapon& w, int32_t level) {
  return std::clamp(w.cool0 - w.coolStep * level, w.coolFloor, w.cool0);
}

double CriticalGain(int32_t levelM) {
  if (levelM < 1) return 1;
  return 1 + std::min(1.5 * levelM, 90.0) / 100 * (0.05 * levelM);
}

double Penetration(const Loadout& loadout, int group, double armour) {
  double through = armour + (group == kNoSuper ? 0 : 0.005 * loadout.supers[static_cast<size_t>(group)]);
  return std::clamp(through, 0.0, 1.0);
}

// Defensive add-ons: slowed or frozen meteors stay longer under fire.
double HoldingGain(const Loadout& loadout) {
  double gain = 1;
  if (int32_t h = loadout.rows[kRowH]; h >= 1) gain *= 1 + 0.1 * (0.85 - 0.8 * std::pow(0.9, h));
  if (int32_t l = loadout.rows[kRowL]; l >= 1) gain *= 1 + 0.1 * std::min(2.0 * l, 90.0) / 100;
  return gain;
}

}  // namespace

Firepower Reckon(const Loadout& loadout, double armour) {
  const double power = 5.0 * loadout.rows[kBasicRow] + 1;
  const double critical = CriticalGain(loadout.rows[kRowM]);
  Firepower fire;
  for (const Weapon& w : kWeapons) {
    const int32_t level = loadout.rows[static_cast<size_t>(w.row)];
    if (w.row != kBasicRow && level < 1) continue;
    double perSecond =
        w.shots * power * (w.factor0 + w.factorStep * (w.row == kBasicRow ? 0 : level)) / Cooldown(w, level);
    if (w.crits) perSecond *= critical;
    perSecond *= Penetration(loadout, w.superGroup, armour);
    fire.crowd += perSecond * w.crowdShare;
    fire.single += perSecond * w.singleShare;
  }
  const int32_t o = loadout.rows[kRowO];
  const double bigBang = power * (o >= 1 ? 1 + 4.5 * o : 3) / (o >= 1 ? std::max(300 - 5.5 * o, 25.0) : 300) *
                         Penetration(loadout, 2, armour);
  fire.crowd = (fire.crowd + bigBang * kBigBangCrowd) * HoldingGain(loadout);
  fire.single += bigBang;
  return fire;
}

double ExpectedArmour(double lightYears) {
  if (lightYears < 240) return 1;
  if (lightYears < 600) return 0.85;
  if (lightYears < 1200) return 0.7;
  return 0.5;
}

// The shop's own rules (state/ShopRules.hpp): row 0 is the basic weapon, row r add-on r − 1.
double ForecastPrice(int row, int32_t level) {
  if (row == kBasicRow) return state::BasicPrice(level);
  return state::kAddonRules[static_cast<size_t>(row - 1)].price.At(level);
}

int32_t RowStones(int row) {
  return row == kBasicRow ? 0 : state::kAddonRules[static_cast<size_t>(row - 1)].stones;
}
int32_t RowMaxLevel(int row) {
  return row == kBasicRow ? kNoMax : state::kAddonRules[static_cast<size_t>(row - 1)].maxLevel;
}

std::optional<Prerequisite> PrerequisiteOf(int row) {
  if (row == kBasicRow) return std::nullopt;
  const state::AddonRule& rule = state::kAddonRules[static_cast<size_t>(row - 1)];
  return Prerequisite{rule.opener == state::kOpenedByBasic ? kBasicRow : rule.opener + 1, rule.unlockLevel};
}

double ForecastSuperPrice(int super, int32_t level) {
  return state::SuperPrice(static_cast<size_t>(super), level, state::kSuperBuyingCap);
}

int32_t SuperStones(int super, int32_t level) {
  return static_cast<int32_t>(state::SuperStones(static_cast<size_t>(super), level));
}

namespace {

constexpr size_t kLongestChain = 250;  // levels bought on the way to a locked row, at most

struct Candidate {
  Purchase first;
  double ratio = 0;   // relative damage gained per unit of money
  double gain = 0;    // relative damage gained
  size_t levels = 0;  // purchases in the plan
};

// A clearly better purchase is worth waiting for when it is this much better per unit of price.
constexpr double kWorthWaiting = 1.5;
// Plans of one and of several levels of a row: some rows (critical hits above all) pay more per level
// the more levels they have.
constexpr int kLookahead[] = {1, 5, 20, 60};

class Planner {
 public:
  Planner(const ShopReading& shop, double lightYears, std::optional<double> bossArmour)
      : shop_(shop),
        armour_(ExpectedArmour(lightYears)),
        boss_(bossArmour),
        crowd_(Reckon(shop.levels, armour_).crowd),
        single_(boss_ ? Reckon(shop.levels, *boss_).single : 0) {}

  // The levels to buy, in order, for `more` levels of `row` (its prerequisites first).
  std::optional<Candidate> ForRow(int row, int more) const {
    Loadout after = shop_.levels;
    std::vector<int> steps;
    for (int i = 0; i < more; ++i)
      if (!Need(after, row, steps)) return std::nullopt;
    if (steps.empty()) return std::nullopt;
    Loadout walk = shop_.levels;
    double price = 0;
    for (int step : steps) {
      price += Price(step, walk.rows[static_cast<size_t>(step)]);
      ++walk.rows[static_cast<size_t>(step)];
    }
    const int first = steps.front();
    Purchase purchase{
        false, first, Price(first, shop_.levels.rows[static_cast<size_t>(first)]), RowStones(first), {}};
    return Rate(purchase, after, price, steps.size());
  }

  std::optional<Candidate> ForSuper(int super) const {
    if (armour_ >= 1 && (!boss_ || *boss_ >= 1)) return std::nullopt;
    const int32_t level = shop_.levels.supers[static_cast<size_t>(super)];
    const double price =
        shop_.superPrice[static_cast<size_t>(super)].value_or(ForecastSuperPrice(super, level));
    Loadout after = shop_.levels;
    ++after.supers[static_cast<size_t>(super)];
    const int64_t stones = shop_.superPrice[static_cast<size_t>(super)]
                               ? shop_.superStones[static_cast<size_t>(super)]
                               : SuperStones(super, level);
    return Rate({true, super, price, stones, {}}, after, price, 1);
  }

  bool Affordable(const Purchase& p) const { return shop_.money >= p.price && shop_.powerStones >= p.stones; }

 private:
  std::optional<Candidate> Rate(Purchase first, const Loadout& after, double price, size_t levels) const {
    double gain = Relative(Reckon(after, armour_).crowd, crowd_);
    if (boss_) gain += Relative(Reckon(after, *boss_).single, single_);
    if (!(gain > 0) || !(price > 0)) return std::nullopt;
    return Candidate{std::move(first), gain / price, gain, levels};
  }
  static double Relative(double after, double before) { return before > 0 ? after / before - 1 : 0; }

  // The next level's price: the label's for the level on show, else the model's, scaled to the label.
  double Price(int row, int32_t level) const {
    const size_t i = static_cast<size_t>(row);
    const std::optional<double>& label = shop_.price[i];
    if (label && level == shop_.levels.rows[i]) return *label;
    double forecast = ForecastPrice(row, level);
    if (label) forecast *= *label / std::max(ForecastPrice(row, shop_.levels.rows[i]), 1.0);
    return forecast;
  }

  bool Need(Loadout& loadout, int row, std::vector<int>& steps) const {
    if (steps.size() > kLongestChain) return false;
    const size_t i = static_cast<size_t>(row);
    if (shop_.done[i] || loadout.rows[i] >= RowMaxLevel(row)) return false;
    if (std::optional<Prerequisite> p = PrerequisiteOf(row)) {
      while (loadout.rows[static_cast<size_t>(p->row)] < p->level) {
        if (!Need(loadout, p->row, steps)) return false;
      }
    }
    steps.push_back(row);
    ++loadout.rows[i];
    return steps.size() <= kLongestChain;
  }

  const ShopReading& shop_;
  double armour_;
  std::optional<double> boss_;
  double crowd_, single_;
};

std::string Why(const Candidate& c, bool boss) {
  char text[160];
  if (c.levels > 1)
    std::snprintf(text, sizeof text, "+%.2f%% damage%s from a plan of %zu levels, first for %.0f",
                  100 * c.gain, boss ? " (crowd and boss)" : "", c.levels, c.first.price);
  else
    std::snprintf(text, sizeof text, "+%.2f%% damage%s for %.0f", 100 * c.gain,
                  boss ? " (crowd and boss)" : "", c.first.price);
  return text;
}

}  // namespace

PurchasePlan BestDamagePurchase(const ShopReading& shop, double lightYears, const PlanGoals& goals) {
  Planner planner(shop, lightYears, goals.bossArmour);
  std::vector<Candidate> candidates;
  for (int row = 0; row < kShopRows; ++row)
    for (int more : kLookahead)
      if (std::optional<Candidate> c = planner.ForRow(row, more)) candidates.push_back(std::move(*c));
  for (int super = 0; super < kSuperE; ++super)
    if (std::optional<Candidate> c = planner.ForSuper(super)) candidates.push_back(std::move(*c));

  const Candidate* best = nullptr;
  const Candidate* bestAffordable = nullptr;
  for (const Candidate& c : candidates) {
    if (best == nullptr || c.ratio > best->ratio) best = &c;
    if (planner.Affordable(c.first) && (bestAffordable == nullptr || c.ratio > bestAffordable->ratio))
      bestAffordable = &c;
  }
  PurchasePlan plan;
  if (best == nullptr) return plan;
  // Wait for the best purchase while it is within reach and clearly better; else take the best at hand.
  const bool worthWaiting =
      best != bestAffordable && best->first.price <= goals.reachableMoney &&
      (bestAffordable == nullptr || kWorthWaiting * bestAffordable->ratio < best->ratio);
  if (bestAffordable != nullptr && !worthWaiting) {
    plan.now = bestAffordable->first;
    plan.now->why = Why(*bestAffordable, goals.bossArmour.has_value());
  } else {
    plan.savingFor = best->first.price;
  }
  return plan;
}

}  // namespace app
