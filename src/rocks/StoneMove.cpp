// The menu tabs and the rock-breaking panel: one rock per hammer blow, or up to 1000 at once.
#include "rocks/StoneMove.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/Actions.hpp"
#include "platform/Animator.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "rocks/RockRewards.hpp"
#include "state/GameState.hpp"

namespace {

// Caps one mass break: with 2500 rocks held, the first call breaks 1000 and leaves 1500 for later
// calls.
constexpr int32_t kMassBreakMax = 1000;

// Hands out a reference into the scene's shared GameState, so what a blow spends or earns is what
// OnFixedStep reads for the rock counter.
state::Wallet& WalletOf(const StoneMove& stones) {
  return stones.scene().Shared<state::GameState>().wallet;
}

void SetButtons(const std::vector<eng::Ref<eng::UiButton>>& buttons, bool interactable) {
  for (const auto& button : buttons)
    if (button) button->interactable = interactable;
}

// An index past the end of Stones, or a missing image, leaves the current picture standing.
void ShowPicture(StoneMove& stones, size_t index) {
  if (stones.Stone && index < stones.Stones.size()) stones.Stone->sprite = stones.Stones[index];
}

}  // namespace

// Repaints the whole row, so the earlier mark needs no remembering; an index past the end leaves
// each tab dark.
void MarkTab(const std::vector<eng::Ref<eng::UiImage>>& tabs, size_t index) {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->color = i == index ? core::Color{0.26f, 0.5f, 0.92f, 1} : core::Color{0.12f, 0.2f, 0.38f, 1};
}

namespace {

void ShowMenu(StoneMove& stones, size_t index) {
  // Hide first, show second: the chosen menu may be among those just hidden, so the reverse order
  // would close it again.
  for (const auto& menu : stones.Menus)
    if (menu) menu->SetActive(false);
  if (index < stones.Menus.size() && stones.Menus[index]) stones.Menus[index]->SetActive(true);
  MarkTab(stones.Tabs, index);
}

void Grant(state::Wallet& wallet, const rocks::RockReward& reward) {
  if (reward.find == rocks::RockFind::PowerStones)
    wallet.AddPowerStones(int64_t{reward.powerStones});
  else
    wallet.Earn(reward.money);
}

// The statistics' count of broken rocks and what their money came to (after the cap).
void Tally(eng::Services& services, int64_t rocks, double moneyBefore, double moneyAfter) {
  // Counts the change in the balance, not the reward: if a reward of 300 raises the money by only
  // 10, 10 is added.
  services.feats.rocksBroken += rocks;
  services.feats.rockMoney += moneyAfter - moneyBefore;
}

}  // namespace

void StoneMove::OnFixedStep() {
  if (Txt_StoneNum)
    Txt_StoneNum->SayOf(
        [](long long stones) {
          return eng::LocalText{"남은 암석 : {0}개", {core::Digits(stones)}};
        },
        static_cast<long long>(WalletOf(*this).Stone));
}

void StoneMove::StartHammer() {
  state::Wallet& wallet = WalletOf(*this);
  // The rock is paid for here, at the start of the blow; EndHammer takes none and does not check
  // for one.
  if (wallet.Stone < 1) return;
  wallet.UseStones(1);
  SetButtons(Buttons, false);  // until EndHammer, the reward of this blow
  if (Txt_Result) Txt_Result->Say("까는 중...");
  ShowPicture(*this, 0);
  if (auto* animator = Hammer ? Hammer->GetComponent<eng::Animator>() : nullptr) {
    animator->Rebind();
    animator->Play("Hammering");
  }
}

void StoneMove::EndHammer() {
  state::Wallet& wallet = WalletOf(*this);
  const rocks::RockReward reward =
      rocks::BreakRock(scene().services().random, static_cast<double>(wallet.KillStones));
  if (Txt_Result) Txt_Result->Say(rocks::RewardWords(reward));
  ShowPicture(*this, rocks::PictureOf(reward.find));
  // Must be read before Grant changes the balance, or Tally would see no gain.
  const double before = wallet.Money;
  Grant(wallet, reward);
  Tally(scene().services(), 1, before, wallet.Money);
  SetButtons(Buttons, true);
}

void StoneMove::ShowRewardedAd() { OneShotting(); }

void StoneMove::OneShotting() {
  state::Wallet& wallet = WalletOf(*this);
  // Zero or a negative count gives 0: the loop is skipped, yet the summary still opens, showing
  // zeros.
  const int32_t count = std::clamp(wallet.Stone, 0, kMassBreakMax);
  // Read once, so each rock of the batch is rolled with the same kill count.
  const auto killStones = static_cast<double>(wallet.KillStones);
  double money = 0;
  float powerStones = 0;
  for (int32_t i = 0; i < count; ++i) {
    const rocks::RockReward reward = rocks::BreakRock(scene().services().random, killStones);
    // Both fields are summed without looking at the find, which relies on the field a find does
    // not use staying at its default 0.
    money += reward.money;
    powerStones += static_cast<float>(reward.powerStones);
  }
  wallet.UseStones(count);

  if (UI_OneShot) UI_OneShot->SetActive(true);
  if (Txt_Get)
    Txt_Get->Say({"- 추가자금 : {0}원\n- 파워스톤 : {1}개",
                  {core::FormatPattern(money, "#,##0"), core::FormatPattern(powerStones, "#,##0")}});
  // The summary above shows the rolled sum, while the statistics take what Earn really added.
  const double before = wallet.Money;
  wallet.Earn(money);
  Tally(scene().services(), count, before, wallet.Money);
  // With at most 1000 rocks of up to 10 power stones each, the sum stays within 10000, which a
  // float holds exactly.
  wallet.AddPowerStones(powerStones);
  SetButtons(Buttons, false);  // until OKOneShot closes the summary
}

void StoneMove::OKOneShot() {
  if (UI_OneShot) UI_OneShot->SetActive(false);
  SetButtons(Buttons, true);
}

void StoneMove::UpgradeShop() { ShowMenu(*this, 0); }

void StoneMove::StoneShop() {
  ShowMenu(*this, 1);
  // Clears away the result text and picture left by the last blow.
  if (Txt_Result) Txt_Result->Say("암석을 까려면 망치를 클릭!!");
  ShowPicture(*this, 0);
}

void StoneMove::BurnTimeShop() { ShowMenu(*this, 2); }
void StoneMove::HelpShop() { ShowMenu(*this, 3); }
void StoneMove::SuperShop() { ShowMenu(*this, 4); }

bool StoneMove::Invoke(std::string_view method) {
  // Methods are found by these strings, so renaming one in C++ must leave its string as callers
  // send it.
  return eng::Dispatch(this, method,
                       {
                           {"StartHammer", &StoneMove::StartHammer},
                           {"EndHammer", &StoneMove::EndHammer},
                           {"ShowRewardedAd", &StoneMove::ShowRewardedAd},
                           {"OneShotting", &StoneMove::OneShotting},
                           {"OKOneShot", &StoneMove::OKOneShot},
                           {"UpgradeShop", &StoneMove::UpgradeShop},
                           {"StoneShop", &StoneMove::StoneShop},
                           {"BurnTimeShop", &StoneMove::BurnTimeShop},
                           {"HelpShop", &StoneMove::HelpShop},
                           {"SuperShop", &StoneMove::SuperShop},
                       });
}
