/*
 * Shows the kept totals of earlier sessions together with the running one. Opening the panel fills
 * its labels at once, and while it stays open the frame hook refills them every 30 frames. Each
 * refill combines the kept totals with the session's counters afresh and leaves the kept ones
 * untouched, so nothing is counted twice. Kill groups are named, merged and sorted before they
 * reach the rows.
 */
#include "scene/StatsPanel.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "core/NumberText.hpp"
#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "scene/Durations.hpp"
#include "scene/UpgradeNames.hpp"
#include "state/GameState.hpp"

namespace scene {

namespace {

constexpr int kRefreshFrames = 30;  // half a second at 60 frames a second

std::string Grouped(double value) {
  return core::FormatPattern(value, "#,##0");
}

// Money gained ("+{0}원") or lost ("-{0}원"); none at all without a sign, as "-0원" reads as a fault.
eng::LocalText Money(const char* words, double amount) {
  if (amount == 0) return {"{0}원", {"0"}};
  return {words, {Grouped(amount)}};
}

// The weapons by kills, most first; the groups without a name of their own summed under "기타".
std::vector<std::pair<const char*, int64_t>> KillsByName(const Statistics& statistics) {
  std::vector<std::pair<const char*, int64_t>> named;
  for (const auto& [group, count] : statistics.kills) {
    if (count <= 0) continue;
    const char* name = WeaponName(group);
    // Names are compared as pointers, not as text: groups merge when WeaponName returns the same
    // pointer, as its one "기타" line does for the unnamed groups.
    auto same = std::find_if(named.begin(), named.end(), [name](const auto& entry) { return entry.first == name; });
    if (same == named.end()) named.emplace_back(name, count);
    else same->second += count;
  }
  // Stable, so names with equal counts stay in the order the map first gave them and tied rows do
  // not swap between refills.
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return named;
}

}  // namespace

const char* WeaponName(std::string_view group) {
  if (group == "basic") return kUpgradeNames[ship::kBasicShopRow];
  if (group == "bigbang") return "빅뱅";
  // The length is tested first, so an empty group never reaches group[0]. "C" becomes index 2,
  // which AddonLetter turns into a shop row.
  if (group.size() == 1 && group[0] >= 'A' && group[0] < 'A' + ship::kAddonCount)
    return kUpgradeNames[static_cast<size_t>(ship::AddonLetter{group[0] - 'A'}.ShopRow())];
  return "기타";
}

bool StatsPanel::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Open", &StatsPanel::Open}, {"Close", &StatsPanel::Close}});
}

void StatsPanel::Open() {
  if (!Panel) return;
  Panel->SetActive(true);
  Refresh();
}

void StatsPanel::Close() {
  if (Panel) Panel->SetActive(false);
}

bool StatsPanel::IsOpen() const {
  // A panel still active under a hidden parent counts as closed, and OnFrame then skips the
  // refill.
  return Panel && Panel->activeInHierarchy();
}

Statistics StatsPanel::Now() const {
  return WithSession(Kept, scene().services(), PlayedSeconds, scene().Shared<state::GameState>().run.BestLightYear);
}

void StatsPanel::OnFrame() {
  if (!IsOpen()) return;
  if (++framesSinceRefresh_ >= kRefreshFrames) Refresh();
}

void StatsPanel::Refresh() {
  framesSinceRefresh_ = 0;
  const Statistics now = Now();
  if (Txt_Played) Txt_Played->Say(DurationWords(now.playedSeconds));
  if (Txt_Distance) Txt_Distance->Say({"{0}광년", {core::FormatPattern(now.bestLightYear, "#,##0.00")}});
  if (Txt_Quests) Txt_Quests->Say({"{0}번", {Grouped(static_cast<double>(now.questsWon))}});
  if (Txt_Rocks) Txt_Rocks->Say({"{0}개", {Grouped(static_cast<double>(now.rocksBroken))}});
  if (Txt_Earned) Txt_Earned->Say(Money("+{0}원", now.earned));
  if (Txt_RockMoney) Txt_RockMoney->Say(Money("+{0}원", now.rockMoney));
  if (Txt_Lost) Txt_Lost->Say(Money("-{0}원", now.lost));

  const auto kills = KillsByName(now);
  int64_t total = 0;
  for (const auto& entry : kills) total += entry.second;
  if (Txt_KillsTotal) Txt_KillsTotal->Say({"모두 {0}개", {Grouped(static_cast<double>(total))}});
  if (Txt_NoKills) Txt_NoKills->gameObject().SetActive(kills.empty());
  // Names without kills were dropped, so the first count is above 0 and can divide the bars. An
  // empty list has no front() to read, hence the 1.
  const int64_t most = kills.empty() ? 1 : kills.front().second;
  for (size_t i = 0; i < KillRows.size(); ++i) {
    KillRow& row = KillRows[i];
    const bool last = i + 1 == KillRows.size();
    const bool shown = i < kills.size();
    if (row.row) row.row->SetActive(shown);
    if (!shown) continue;
    // The last row holds every weapon from it on when there are more than rows.
    const bool others = last && kills.size() > KillRows.size();
    int64_t count = kills[i].second;
    if (others)
      for (size_t rest = i + 1; rest < kills.size(); ++rest) count += kills[rest].second;
    if (row.name) {
      // With 8 rows and 10 names, the last row (i = 7) sums 3 names and says 3.
      if (others) row.name->Say({"그 밖의 무기 {0}종", {std::to_string(kills.size() - i)}});
      else row.name->Say(kills[i].first);
    }
    if (row.count) row.count->SetPlain(Grouped(static_cast<double>(count)));
    // The summed last row can exceed the top weapon's count, so its bar stops at full; 1 kill
    // against 1000 still fills 2%.
    if (row.bar) row.bar->fillAmount = std::clamp(static_cast<float>(count) / static_cast<float>(most), 0.02f, 1.0f);
  }
}

}  // namespace scene
