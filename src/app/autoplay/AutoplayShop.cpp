// The autoplayer in the shop: one tap per look. Rocks first (their money and power stones are then
// spent), the upgrade pages next, the super upgrades last, then it closes the shop.
#include <algorithm>
#include <cstdio>

#include "app/autoplay/AutoplayNames.hpp"
#include "app/autoplay/Autoplayer.hpp"
#include "app/autoplay/LabelText.hpp"

namespace app {

namespace {

// Rocks are broken ten at a time or more with the mass-breaking button, fewer with the hammer.
constexpr double kMassBreakFrom = 10;
// Super E buys range for the warp, a convenience: one level after a quest reward, when it takes half
// of the money at most.
constexpr double kWarpShare = 0.5;
// A visit that has not finished after this many taps gives up (a plan the shop keeps refusing).
constexpr int kMostTapsPerVisit = 400;
// A better purchase is worth saving for when the income of this many live seconds covers it.
constexpr double kSavingSeconds = 600;
// How much a visit's measure of the income counts against the earlier ones.
constexpr double kIncomeLearning = 0.3;

}  // namespace

void Autoplayer::Shop() {
  if (!visit_) {
    visit_ = Visit{};  // not emplace(): clang 14 takes Visit for not default-constructible inside its class
    tapsThisVisit_ = 0;
  }
  if (screen_.Shown(names::kRockSummary)) {
    std::string summary(screen_.Text(names::kRockSummaryText).value_or(""));
    for (char& c : summary)
      if (c == '\n') c = ' ';
    Press("StoneMove.OKOneShot", "rocks broken: " + summary);
    return;
  }
  if (screen_.Text(names::kRockResult) == names::kHammering) return;  // the hammer is swinging
  std::vector<double> funds = NumbersIn(screen_.Text(names::kShopFunds).value_or(""));
  if (funds.size() >= 2) {
    if (tapsThisVisit_ == 0 && live_ > lastShop_ && lastShop_ > 0) {
      const double earned = std::max(0.0, funds[0] - moneyAfterShop_) / (live_ - lastShop_);
      income_ = (1 - kIncomeLearning) * income_ + kIncomeLearning * earned;
    }
    shop_.money = funds[0];
    shop_.powerStones = static_cast<int64_t>(funds[1]);
  }
  if (tapsThisVisit_ < kMostTapsPerVisit) {
    if (!visit_->rocksDone && ShopRocks()) return;
    if (ShopWarpRange()) return;
    if (!visit_->upgradesDone && ShopUpgrades()) return;
    if (ShopSupers()) return;
  }
  Press("PlayerMove.ShopClose", "done shopping");
  lastShop_ = live_;
  moneyAfterShop_ = shop_.money;
  visit_.reset();
}

bool Autoplayer::ShopRocks() {
  if (!screen_.Shown(names::kRockTab)) return Press("StoneMove.StoneShop", "look at the rocks");
  const double rocks = screen_.Number(names::kRocksLeft).value_or(0);
  if (rocks >= kMassBreakFrom)
    return Press("StoneMove.ShowRewardedAd",
                 "break " + std::to_string(static_cast<int>(rocks)) + " rocks at once");
  if (rocks >= 1) return Press("StoneMove.StartHammer", "hammer a rock");
  visit_->rocksDone = true;
  return false;
}

int Autoplayer::ShownPage() const {
  return static_cast<int>(screen_.Number(names::kPage).value_or(0));
}

bool Autoplayer::GoToPage(int page) {
  const int shown = ShownPage();
  if (page != 0 && page < shown) return Press("ShopPager.Prev", "turn to page " + std::to_string(page));
  return Press("ShopPager.Next", "turn to page " + std::to_string(page));
}

void Autoplayer::ReadShopRows() {
  const int page = ShownPage();
  for (int row = 0; row < kShopRows; ++row) {
    const std::string suffix = names::RowSuffix(row);
    std::optional<std::string_view> level = screen_.Text("Txt_Level" + suffix);
    std::optional<std::string_view> cost = screen_.Text("Txt_LevelCost" + suffix);
    if (!level || !cost) continue;  // on another page
    const size_t i = static_cast<size_t>(row);
    rowPage_[i] = page;
    shop_.levels.rows[i] = static_cast<int32_t>(NumberIn(*level).value_or(0));
    shop_.done[i] = Contains(*cost, "강화 완료");
    shop_.price[i] = Contains(*cost, "비용") ? NumberIn(*cost) : std::nullopt;
  }
  if (std::optional<double> seconds = screen_.Number("Txt_About" + names::RowSuffix(kRowP)))
    barrierSeconds_ = *seconds;
  if (page > 0) pagesSeen_.insert(page);
}

bool Autoplayer::ShopUpgrades() {
  if (!screen_.Shown(names::kUpgradeTab)) return Press("StoneMove.UpgradeShop", "look at the upgrades");
  ReadShopRows();
  if (visit_->attempt) {
    // The last purchase changed nothing: the shop refused it, so stop buying on this visit.
    const auto [row, level] = *visit_->attempt;
    visit_->attempt.reset();
    if (shop_.levels.rows[static_cast<size_t>(row)] == level) {
      visit_->upgradesDone = true;
      return false;
    }
  }
  const int pages = static_cast<int>(screen_.Number(names::kPage, 1).value_or(1));
  for (int page = 1; page <= pages; ++page)
    if (pagesSeen_.count(page) == 0) return GoToPage(page);

  PurchasePlan plan = BestDamagePurchase(shop_, lightYears_, Goals());
  if (!plan.now) {
    savingFor_ = plan.savingFor;
    visit_->upgradesDone = true;
    return false;
  }
  if (plan.now->super) {
    visit_->superWanted = plan.now->row;
    visit_->upgradesDone = true;
    return false;
  }
  const int row = plan.now->row;
  const int page = rowPage_[static_cast<size_t>(row)];
  if (page != ShownPage()) return GoToPage(page);
  visit_->attempt = std::pair{row, shop_.levels.rows[static_cast<size_t>(row)]};
  return Press(names::BuyAction(row), plan.now->why);
}

PlanGoals Autoplayer::Goals() const {
  PlanGoals goals;
  goals.reachableMoney = shop_.money + income_ * kSavingSeconds;
  // The quest within reach whose boss is nearest to falling in time, if its armour is what stops it.
  double nearest = 1e300;
  for (const Quest& q : quests_) {
    const double seconds = FightSeconds(q);
    if (q.lightYears > frontier_ + 0.5 || seconds <= kQuestFightSeconds || q.armour >= 1 ||
        seconds >= nearest)
      continue;
    nearest = seconds;
    goals.bossArmour = q.armour;
  }
  return goals;
}

void Autoplayer::ReadSupers() {
  for (int i = 0; i < kSuperRows; ++i) {
    const size_t s = static_cast<size_t>(i);
    shop_.levels.supers[s] =
        static_cast<int32_t>(screen_.Number(names::SuperLabel("Super_Levels", i)).value_or(0));
    std::vector<double> cost = NumbersIn(screen_.Text(names::SuperLabel("Super_Moneys", i)).value_or(""));
    if (cost.size() >= 2) {
      shop_.superPrice[s] = cost[0];
      shop_.superStones[s] = static_cast<int64_t>(cost[1]);
    }
  }
  warpRange_ = screen_.Number(names::SuperLabel("Super_Abouts", kSuperE)).value_or(warpRange_);
}

bool Autoplayer::SuperAffordable(int super, double share) const {
  const size_t s = static_cast<size_t>(super);
  return shop_.superPrice[s] && share * shop_.money >= *shop_.superPrice[s] &&
         shop_.powerStones >= shop_.superStones[s];
}

bool Autoplayer::ShopWarpRange() {
  // After a quest reward, or when the warp button is there but its range was never read.
  const bool rangeUnknown = warpRange_ <= 0 && screen_.Shown(names::kWarpButton);
  if (!rewardToSpend_ && !rangeUnknown) return false;
  if (!screen_.Shown(names::kSuperTab)) return Press("StoneMove.SuperShop", "look at the warp range");
  ReadSupers();
  if (!rewardToSpend_) return false;
  rewardToSpend_ = false;
  if (!SuperAffordable(kSuperE, kWarpShare)) return false;
  char why[96];
  std::snprintf(why, sizeof why, "a quest reward buys warp range: %.0f -> %.0f light-years", warpRange_,
                warpRange_ + 5);
  return Press(names::SuperAction(kSuperE), why);
}

bool Autoplayer::ShopSupers() {
  if (!visit_->superWanted) return false;
  if (!screen_.Shown(names::kSuperTab)) return Press("StoneMove.SuperShop", "look at the super upgrades");
  ReadSupers();
  const int i = *visit_->superWanted;
  visit_->superWanted.reset();
  if (!SuperAffordable(i, 1)) return false;
  visit_->upgradesDone = false;  // then back to the upgrades with what is left
  return Press(names::SuperAction(i), "more penetration against the armour ahead");
}

}  // namespace app
