#include "meteors/Payout.hpp"

#include <algorithm>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/TextPooling.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace meteors {
float Reward(float moneyAdd, float base, float lightYear, float maxLY) {
  return moneyAdd * base * std::min(lightYear, maxLY) + base;
}

float Penalty(float moneyAdd, float factor, float lightYear) {
  return moneyAdd * factor * lightYear;
}

PlayerMove* FindPlayer(const eng::Scene& scene) {
  const eng::GameObject* player = scene.FindWithTag(core::kTagPlayer);
  return player != nullptr ? player->GetComponent<PlayerMove>() : nullptr;
}

void ShowText(GMMove& gm, core::Color colour, const eng::LocalText& text, core::Vec3 where) {
  if (auto* texts = gm.gameObject().GetComponent<TextPooling>()) texts->MakeText(colour, text, where);
}

void Pay(GMMove& gm, PlayerMove& player, float amount, core::Vec3 where) {
  ShowText(gm, core::kTextYellow, {"{0}원", {core::FormatPattern(amount, "#,##0")}}, where);
  state::Wallet& wallet = player.State().wallet;
  const double before = wallet.Money;
  wallet.Earn(core::RoundHalfEven(amount));
  gm.scene().services().ledger.earned += wallet.Money - before;
}

void Charge(GMMove& gm, PlayerMove& player, float amount, core::Vec3 where) {
  // A hit that costs nothing (at Earth) says nothing: "-0원" on every hit reads as a fault.
  const std::string shown = core::FormatPattern(amount, "#,##0");
  ShowText(gm, core::kTextRed, shown == "0" ? eng::LocalText{} : eng::LocalText{"-{0}원", {shown}}, where);
  state::Wallet& wallet = player.State().wallet;
  const double before = wallet.Money;
  wallet.Pay(core::RoundHalfEven(amount));
  eng::Services::Ledger& ledger = gm.scene().services().ledger;
  ledger.lost += before - wallet.Money;
  ledger.charged += core::RoundHalfEven(amount);
}

}  // namespace meteors
