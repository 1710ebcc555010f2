// The upgrade shop: every derived stat and shop label rebuilt from the levels, and the purchases.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/Angles.hpp"
#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/GameObject.hpp"
#include "ship/PlayerMove.hpp"
#include "ship/ShipUi.hpp"
#include "state/ShopRules.hpp"
#include "weapons/LaserMove.hpp"

namespace {

// The default limits of Stat, so a row that gives no lo or hi is left unbounded on that side.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kHundredFold = 100;

// Where a derived stat goes: a field of the row's own slot, or one of the few named stats.
enum class Into { None, Power, CoolMax, RangeH, PersentL, PersentM };

// A derived stat: clamp(start + step × level, lo, hi), in single precision with the level as a float.
struct Stat {
  Into into = Into::None;  // None: the row has no such stat
  float start = 0;
  float step = 0;
  float lo = -kInf;
  float hi = kInf;
  // A cooldown row of 0.5 - 0.005 × level with lo 0.1 gives 0.45 at level 10 and stays at 0.1 from
  // about level 80 on.
  float At(float level) const { return core::Clampf(start + step * level, lo, hi); }
};

// Returns a pointer into the ship or the slot for the caller to write through, or null when the
// row has no such stat. RangeH, PersentL and PersentM live on the ship itself, so slot plays no
// part for them.
float* StatField(PlayerMove& ship, AddonSlot& slot, Into into) {
  switch (into) {
    case Into::None: return nullptr;
    case Into::Power: return &slot.Power;
    case Into::CoolMax: return &slot.CoolMax;
    case Into::RangeH: return &ship.RangeH;
    case Into::PersentL: return &ship.PersentL;
    case Into::PersentM: return &ship.PersentM;
  }
  return nullptr;
}

// Selects the label layout in AboutText. AddonShopSet also branches on it: Field gets its own
// Power formula and Laser passes its power on to the beam.
enum class About { AttackRate, Laser, Field, Freeze, Critical, BigBang, Barrier };

// An add-on's row as the shop shows it; what it costs and what opens it are its rule
// (state/ShopRules.hpp, kAddonRules by the same index).
struct AddonRow {
  std::string_view name;  // how the locked labels of the rows it opens name it; empty for M … P
  Stat first, second;
  About about;
};

namespace addon = ship::addon;
constexpr std::string_view kBasicName = "기본 무기";

// clang-format off
const std::array<AddonRow, PlayerMove::kAddons> kRows{{
  {"보조 무기",
   {Into::Power, 1, 0.1f},   {Into::CoolMax, 0.5f, -0.005f, 0.1f, 0.5f}, About::AttackRate},
  {"GPS 추적 미사일",
   {Into::Power, 1, 0.2f},   {Into::CoolMax, 0.5f, -0.005f, 0.1f, 0.5f}, About::AttackRate},
  {"기폭 미사일",
   {Into::Power, 1, 0.3f},   {Into::CoolMax, 0.5f, -0.005f, 0.2f, 0.5f}, About::AttackRate},
  {"플라즈마 레이저",
   {Into::Power, 0.2f, 0.1f}, {},                                       About::Laser},
  {"후방 무기",
   {Into::Power, 1, 0.2f},   {Into::CoolMax, 0.5f, -0.005f, 0.1f, 0.5f}, About::AttackRate},
  {"소형 인공위성",
   {Into::Power, 1, 0.3f},   {Into::CoolMax, 0.5f, -0.005f, 0.1f, 0.5f}, About::AttackRate},
  {"EMP 충격파",
   {Into::Power, 1, 0.35f},  {Into::CoolMax, 3.5f, -0.05f, 1, 3.5f},     About::AttackRate},
  // H's Power is not linear: the refresh computes it (Field).
  {"자기장 방출기",
   {},                       {Into::RangeH, 6.15f, 0.35f, 6.5f, 25},      About::Field},
  {"측방 무기",
   {Into::Power, 1, 0.2f},   {Into::CoolMax, 0.5f, -0.005f, 0.1f, 0.5f}, About::AttackRate},
  {"미니 로봇",
   {Into::Power, 1, 0.4f},   {Into::CoolMax, 0.5f, -0.005f, 0.2f, 0.5f}, About::AttackRate},
  {"파워 샷건",
   {Into::Power, 1, 1.25f},  {Into::CoolMax, 2, -0.02f, 1, 2},           About::AttackRate},
  {"냉동탄",
   {Into::Power, 0.5f, 0.05f}, {Into::PersentL, 0, 2, 0, 90},             About::Freeze},
  {"",
   {Into::Power, 1, 0.05f},  {Into::PersentM, 0, 1.5f, 0, 90},            About::Critical},
  {"",
   {Into::Power, 1, 0.6f},   {Into::CoolMax, 0.5f, -0.005f, 0.15f, 0.5f}, About::AttackRate},
  {"",
   {Into::Power, 1, 4.5f},   {Into::CoolMax, 300, -5.5f, 25, 300},       About::BigBang},
  {"",
   {Into::Power, 0.5f, 0.5f, 1, 20}, {Into::CoolMax, 300, -5.5f, 25, 300}, About::Barrier},
}};
// clang-format on

eng::LocalText LockedText(const state::AddonRule& rule) {
  const std::string_view opener =
      rule.opener == state::kOpenedByBasic ? kBasicName : kRows[static_cast<size_t>(rule.opener)].name;
  return {"{0} 레벨 {1} 이상", {opener, core::Digits(rule.unlockLevel)}};
}
eng::LocalText CostText(double price, int32_t stones) {
  if (stones > 0) return {"비용 : {0}원\n파워스톤 {1}개", {core::FormatPattern(price, "#,##0"), core::Digits(stones)}};
  return {"비용 : {0}원", {core::FormatPattern(price, "#,##0")}};
}
eng::LocalText AttackRateText(double attack, float coolMax) {
  return {"- 공격력 {0}\n- 연사력 {1}", {core::FormatPattern(attack, "0"), core::FormatPattern(1 / coolMax, "0.00")}};
}

// Formats the stats already stored in the ship and the slot and computes none itself, so it must
// run after they have been refreshed for the current level.
eng::LocalText AboutText(const PlayerMove& s, const AddonSlot& slot, const AddonRow& row) {
  using core::FormatPattern;
  switch (row.about) {
    case About::AttackRate:
      return AttackRateText(s.Power * slot.Power, slot.CoolMax);
    case About::Laser:
      return {"- 공격력 {0}", {FormatPattern(s.Power * slot.Power, "0.00")}};
    case About::Field:
      return {"- 둔화율 {0}%\n- 범위 {1}", {FormatPattern(slot.Power * 100, "0.00"), FormatPattern(s.RangeH, "0.00")}};
    case About::Freeze:
      return {"- 지속력 {0}초\n- 확률 {1}%", {FormatPattern(slot.Power, "0.00"), FormatPattern(s.PersentL, "0")}};
    case About::Critical:
      return {"- 추가피해 {0}%\n- 확률 {1}%", {FormatPattern(slot.Power * 100, "0"), FormatPattern(s.PersentM, "0")}};
    case About::BigBang:
      return {"- 공격력 {0}\n- 쿨타임 {1}초", {FormatPattern(s.Power * slot.Power, "0"), FormatPattern(slot.CoolMax, "0.0")}};
    case About::Barrier:
      return {"- 지속력 {0}초\n- 쿨타임 {1}초", {FormatPattern(slot.Power, "0.0"), FormatPattern(slot.CoolMax, "0.0")}};
  }
  return {};
}

// One purchase attempt of an add-on row; false when it could not buy (nothing changed).
bool CanBuyAddon(const state::GameState& game, size_t index) {
  const state::AddonRule& rule = state::kAddonRules[index];
  const int32_t level = game.levels.AddonLev[index];
  if (!state::Unlocked(game.levels, rule) || level >= rule.maxLevel) return false;
  return game.wallet.Money >= rule.price.At(level) &&
         (rule.stones <= 0 || game.wallet.PowerStone >= rule.stones);
}
bool TryBuyAddon(state::GameState& game, size_t index) {
  if (!CanBuyAddon(game, index)) return false;
  const state::AddonRule& rule = state::kAddonRules[index];
  int32_t& level = game.levels.AddonLev[index];
  game.wallet.Pay(rule.price.At(level));
  game.wallet.PayPowerStones(rule.stones);
  ++level;
  return true;
}

bool CanBuyBasic(const state::GameState& game) {
  return game.levels.BasicLevel < std::numeric_limits<int32_t>::max() &&
         game.wallet.Money >= state::BasicPrice(game.levels.BasicLevel);
}
bool TryBuyBasic(state::GameState& game) {
  if (!CanBuyBasic(game)) return false;
  game.wallet.Pay(state::BasicPrice(game.levels.BasicLevel));
  ++game.levels.BasicLevel;
  return true;
}

// What ×100 would buy now: the levels and their money, by the purchase's own rule on a copy. (The
// power stones a level takes stand in the cost above the button.)
struct Bulk {
  int32_t levels = 0;
  double money = 0;
};
template <class Buy>
Bulk Forecast(const state::GameState& game, const Buy& buy) {
  state::GameState copy;
  copy.wallet = game.wallet;
  copy.levels = game.levels;
  Bulk bulk;
  while (bulk.levels < kHundredFold && buy(copy)) ++bulk.levels;
  bulk.money = game.wallet.Money - copy.wallet.Money;
  return bulk;
}

eng::LocalText HundredFoldText(int32_t levels, double money) {
  if (levels <= 0) return "×100";
  return {"×100 · {0}레벨\n{1}원", {core::Digits(levels), core::FormatPattern(money, "#,##0")}};
}

// The ×100 button of a row on the page shown says what it would buy; none it can buy: "×100".
template <class Buy>
void ShowHundredFold(const eng::Ref<eng::UiButton>& button, const state::GameState& game, const Buy& buy) {
  if (!button || !button->gameObject().activeInHierarchy()) return;
  eng::UiLabel* caption = button->gameObject().GetComponentInChildren<eng::UiLabel>();
  if (caption == nullptr) return;
  const Bulk bulk = button->unavailable ? Bulk{} : Forecast(game, buy);
  caption->SayOf([](int32_t levels, double money) { return HundredFoldText(levels, money); }, bulk.levels, bulk.money);
}

}  // namespace

void PlayerMove::ShowPurchasable() {
  auto show = [](const eng::Ref<eng::UiButton>& button, bool can) {
    if (button) button->unavailable = !can;
  };
  const state::GameState& game = State();
  const bool basic = CanBuyBasic(game);
  show(But_BasicUp, basic);
  show(But_BasicUp100, basic);
  ShowHundredFold(But_BasicUp100, game, [](state::GameState& copy) { return TryBuyBasic(copy); });
  for (size_t i = 0; i < std::min(game.levels.AddonLev.size(), kRows.size()); ++i) {
    const bool can = CanBuyAddon(game, i);
    show(Addons[i].But_Up, can);
    show(Addons[i].But_Up100, can);
    ShowHundredFold(Addons[i].But_Up100, game, [i](state::GameState& copy) { return TryBuyAddon(copy, i); });
  }
  for (size_t i = 0; i < Super_Buttons.size(); ++i) show(Super_Buttons[i], CanBuySuper(ship::SuperLetter{static_cast<int>(i)}));
}

bool PlayerMove::CanBuySomething() const {
  // Asked every few steps by the hints: the cheapest answers first, the first purchase found ends it.
  const state::GameState& game = State();
  if (But_BasicUp && CanBuyBasic(game)) return true;
  for (size_t i = 0; i < std::min(game.levels.AddonLev.size(), kRows.size()); ++i)
    if (Addons[i].But_Up && CanBuyAddon(game, i)) return true;
  for (size_t i = 0; i < Super_Buttons.size(); ++i)
    if (Super_Buttons[i] && CanBuySuper(ship::SuperLetter{static_cast<int>(i)})) return true;
  return false;
}

void PlayerMove::AddonShopSet() {
  // A negative stored level would make the basic weapon heal what it hits.
  state::Levels& levels = State().levels;
  levels.BasicLevel = std::max(levels.BasicLevel, 0);
  const float basic = static_cast<float>(levels.BasicLevel);
  Power = static_cast<double>(5.0f * basic + 1.0f);
  CoolMax = core::Clampf(0.5f - 0.005f * basic, 0.1f, 0.5f);
  ship::SetText(Txt_Level, {"- 레벨 : {0}", {core::Digits(levels.BasicLevel)}});
  ship::SetText(Txt_LevelCost, CostText(state::BasicPrice(levels.BasicLevel), 0));
  ship::SetText(Txt_About, AttackRateText(Power, CoolMax));

  const size_t rows = std::min(levels.AddonLev.size(), kRows.size());
  for (size_t i = 0; i < rows; ++i) {
    const AddonRow& row = kRows[i];
    const state::AddonRule& rule = state::kAddonRules[i];
    int32_t& level = levels.AddonLev[i];
    level = std::clamp(level, 0, rule.maxLevel);
    AddonSlot& slot = Addons[i];
    const float l = static_cast<float>(level);
    if (float* first = StatField(*this, slot, row.first.into)) *first = row.first.At(l);
    if (float* second = StatField(*this, slot, row.second.into)) *second = row.second.At(l);
    if (row.about == About::Field) slot.Power = 0.8f * core::Powf(0.9f, l) + 0.15f;

    ship::SetText(slot.Txt_Level, {"- 레벨 : {0}", {core::Digits(level)}});
    if (level >= rule.maxLevel) {
      ship::SetText(slot.Txt_LevelCost, "강화 완료");
    } else if (!state::Unlocked(levels, rule)) {
      ship::SetText(slot.Txt_LevelCost, LockedText(rule));
    } else {
      ship::SetText(slot.Txt_LevelCost, CostText(rule.price.At(level), rule.stones));
    }
    ship::SetText(slot.Txt_About, AboutText(*this, slot, row));
    if (row.about == About::Laser && Laser)
      if (auto* laser = Laser->GetComponent<LaserMove>()) laser->Power = Power * slot.Power;
  }
  ShowPurchasable();
}

void PlayerMove::BasicUp() {
  TryBuyBasic(State());
  AddonShopSet();
}

void PlayerMove::BasicUp100() {
  // An attempt that cannot buy changes nothing, so none after it could buy either.
  for (int i = 0; i < kHundredFold && TryBuyBasic(State()); ++i) {
  }
  AddonShopSet();
}

void PlayerMove::BuyAddon(ship::AddonLetter letter, int attempts) {
  const auto row = static_cast<size_t>(letter.index);
  const size_t owned = State().levels.AddonLev.size();
  if (row < owned && owned >= kRows.size())
    for (int i = 0; i < attempts && TryBuyAddon(State(), row); ++i) {
    }
  AddonShopSet();
}
