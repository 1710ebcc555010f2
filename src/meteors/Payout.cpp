/*
 * Works out what a meteor or star pays or costs, shows it as a floating text and applies it to the
 * wallet in the scene's state. Pay and Charge compare the wallet before and after, so the ledger's
 * earned and lost hold what really moved, not what was asked for.
 */
#include "meteors/Payout.hpp"

#include <algorithm>
#include <string>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "meteors/EffectPools.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "state/SceneState.hpp"

namespace meteors {

// The last base is paid even at light year 0. With moneyAdd 2, base 20, light year 50 and maxLY 30
// the reward is 2 × 20 × 30 + 20 = 1220.
float Reward(float moneyAdd, float base, float lightYear, float maxLY) {
  return moneyAdd * base * std::min(lightYear, maxLY) + base;
}

float Penalty(float moneyAdd, float factor, float lightYear) {
  return moneyAdd * factor * lightYear;
}

void ShowText(const eng::Scene& scene, core::Color colour, const eng::LocalText& text, core::Vec3 where) {
  if (TextPooling* texts = TextsOf(scene)) texts->MakeText(colour, text, where);
}

void Pay(eng::Scene& scene, float amount, core::Vec3 where) {
  ShowText(scene, core::kTextYellow, {"{0}원", {core::FormatPattern(amount, "#,##0")}}, where);
  state::Wallet& wallet = state::Of(scene).wallet;
  const double before = wallet.Money;
  wallet.Earn(core::RoundHalfEven(amount));
  scene.services().ledger.earned += wallet.Money - before;
}

void Charge(eng::Scene& scene, float amount, core::Vec3 where) {
  // A hit that costs nothing (at Earth) says nothing: "-0원" on every hit reads as a fault.
  const std::string shown = core::FormatPattern(amount, "#,##0");
  ShowText(scene, core::kTextRed, shown == "0" ? eng::LocalText{} : eng::LocalText{"-{0}원", {shown}}, where);
  state::Wallet& wallet = state::Of(scene).wallet;
  const double before = wallet.Money;
  wallet.Pay(core::RoundHalfEven(amount));
  eng::Services::Ledger& ledger = scene.services().ledger;
  ledger.lost += before - wallet.Money;
  // Takes the whole rounded amount, so charged runs ahead of lost when the wallet gives up less
  // than that.
  ledger.charged += core::RoundHalfEven(amount);
}

}  // namespace meteors
