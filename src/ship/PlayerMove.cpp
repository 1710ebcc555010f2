// The ship: start-up, the fixed step, aim, the basic shot, the local save and the shop panel.
#include "ship/PlayerMove.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/Angles.hpp"
#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "ship/ShipUi.hpp"
#include "weapons/BulletPooling.hpp"

namespace {

constexpr float kSaveInterval = 1;
constexpr float kBasicSpeed = 50;
constexpr float kCriticalSize = 2;
constexpr float kFreezeExtraSize = 0.25f;
constexpr size_t kFreezing = ship::addon::L.index;
constexpr size_t kCritical = ship::addon::M.index;

std::string IndexedKey(std::string_view name, size_t index) {
  return std::string(name) + core::Digits(static_cast<long long>(index));
}

std::string Grouped(double value) { return core::FormatPattern(value, "#,##0"); }

}  // namespace

void PlayerMove::OnStart() {
  Load();
  AddonShopSet();
  SuperSet();
}

void PlayerMove::OnFixedStep() {
  const float dt = scene().DeltaTime();

  ship::SetTextOf(Txt_Money, [](double money) { return eng::LocalText{"- 자금 : {0}원", {Grouped(money)}}; }, Money);
  ship::SetTextOf(
      Txt_InMoney,
      [](double money, double stones) {
        return eng::LocalText{"▣ 자금 : {0}원\n▣ 파워스톤: {1}개", {Grouped(money), Grouped(stones)}};
      },
      Money, static_cast<double>(PowerStone));
  ship::SetTextOf(
      Txt_KillStone, [](double kills) { return eng::LocalText{"파괴한 운석 : {0}개", {Grouped(kills)}}; },
      static_cast<double>(KillStones));
  if (UI_Shop && UI_Shop->activeInHierarchy()) ShowPurchasable();

  if (GM && GM->GameStart()) {
    SetTargetArea();
    if (core::CountDown(CoolCur, CoolMax, dt)) {
      BasicShot();
      if (BasicSound) BasicSound->Play();
    }
    AddonSet();
    if (BurnTime > 0) {
      BurnTime -= dt;
      ship::SetShown(UI_BurnTime, true);
      ship::SetTextOf(
          Txt_BurnTime, [](float left) { return eng::LocalText{"{0}초", {core::FormatPattern(left, "00")}}; }, BurnTime);
    } else {
      ship::SetShown(UI_BurnTime, false);
    }
    BigBangSet();
    BarrierSet();
  }

  // The save runs in menus and pauses too, so a purchase reaches the store within a second.
  if (SaveTime <= 0) {
    SaveTime = kSaveInterval;
    Save();
  } else {
    SaveTime -= dt;
  }
}

void PlayerMove::SetTargetArea() {
  const eng::Services& services = scene().services();
  const core::Vec3 n = services.camera.ScreenToWorld(services.input.pointerScreen).Normalized();
  LookAngle = core::FacingOf(core::Vec3(n.x, n.y, 0));
  if (Ship) Ship->transform().localRotation = LookAngle;
}

void PlayerMove::BasicShot() {
  eng::Random& random = scene().services().random;
  double pow = Power;
  float size = 1;
  if (AddonLev.size() > kCritical && AddonLev[kCritical] >= 1 && random.RangeFloat(0, 100) <= PersentM) {
    pow = pow * Addons[kCritical].Power;
    size = kCriticalSize;
  }
  const bool freezing =
      AddonLev.size() > kFreezing && AddonLev[kFreezing] >= 1 && random.RangeFloat(0, 100) <= PersentL;

  BulletPooling* pool = GM ? GM->gameObject().GetComponent<BulletPooling>() : nullptr;
  if (pool == nullptr) return;
  const core::Vec3 muzzle = ShootArea ? ShootArea->transform().Position() : gameObject().transform().Position();
  const float face = Ship ? Ship->transform().localRotation : LookAngle;
  if (freezing) {
    pool->MakeBullet(4, size + kFreezeExtraSize, pow, kBasicSpeed, LookAngle, Addons[kFreezing].Power, 0, 1, 2, muzzle, face,
                     SuperPowerA, "basic");
  } else {
    pool->MakeBullet(0, size, pow, kBasicSpeed, LookAngle, 0, 0, 0, 0, muzzle, face, SuperPowerA, "basic");
  }
}

void PlayerMove::Load() {
  eng::PrefStore& prefs = *scene().services().prefs;
  BurnTime = prefs.GetFloat("BurnTime", 0);
  BigBang_CoolCur = prefs.GetFloat("BigBang_CoolCur", 0);
  Barrier_CoolCur = prefs.GetFloat("Barrier_CoolCur", 0);
  // The game writes this text itself; anything unreadable counts as no money rather than stopping.
  Money = std::clamp(core::ParseNumber(prefs.GetString("SMoney", "0")).value_or(0.0), 0.0, core::kMoneyCap);
  // The older integer form of the money store: folded in once, then zeroed so a second load adds nothing.
  const int32_t legacyMoney = prefs.GetInt("Money", 0);
  Money = std::clamp(Money + legacyMoney, 0.0, core::kMoneyCap);
  prefs.SetInt("Money", 0);
  PowerStone = prefs.GetInt("PowerStone", 0);
  Stone = prefs.GetInt("Stone", 0);
  BasicLevel = prefs.GetInt("BasicLevel", 0);
  KillStones = prefs.GetInt("KillStones", 0);
  for (size_t i = 0; i < AddonLev.size(); ++i) AddonLev[i] = prefs.GetInt(IndexedKey("AddonLev", i), 0);
  for (size_t i = 0; i < SuperLevels.size(); ++i) SuperLevels[i] = prefs.GetInt(IndexedKey("SuperLevels", i), 0);
}

void PlayerMove::Save() {
  eng::PrefStore& prefs = *scene().services().prefs;
  prefs.SetFloat("BurnTime", BurnTime);
  prefs.SetFloat("BigBang_CoolCur", BigBang_CoolCur);
  prefs.SetFloat("Barrier_CoolCur", Barrier_CoolCur);
  prefs.SetString("SMoney", core::GeneralText(Money));
  prefs.SetInt("PowerStone", PowerStone);
  prefs.SetInt("Stone", Stone);
  prefs.SetInt("BasicLevel", BasicLevel);
  prefs.SetInt("KillStones", KillStones);
  for (size_t i = 0; i < AddonLev.size(); ++i) prefs.SetInt(IndexedKey("AddonLev", i), AddonLev[i]);
  for (size_t i = 0; i < SuperLevels.size(); ++i) prefs.SetInt(IndexedKey("SuperLevels", i), SuperLevels[i]);
}

// The run controller changes the screen (the panel, the pause); without one the panel still opens.
void PlayerMove::ShopOpen() {
  if (GM) {
    GM->Change(GMMove::ScreenChange::MenuOpened);
  } else {
    ship::SetShown(UI_Shop, true);
  }
  AddonShopSet();
  SuperSet();
}

void PlayerMove::ShopClose() {
  if (GM) {
    GM->Change(GMMove::ScreenChange::MenuClosed);
  } else {
    ship::SetShown(UI_Shop, false);
  }
  AddonShopSet();
  SuperSet();
}

std::array<AddonSlot, PlayerMove::kAddons> PlayerMove::StartingAddons() {
  std::array<AddonSlot, kAddons> slots{};
  slots[ship::addon::G.index].CoolMax = 3.5f;
  slots[ship::addon::K.index].CoolMax = 2;
  slots[ship::addon::O.index].CoolMax = 300;
  slots[ship::addon::P.index].CoolMax = 300;
  return slots;
}

bool PlayerMove::Invoke(std::string_view method) {
  // The shop's purchases by letter ("AddKUp", "AddKUp100", "SupEUp"), then the named actions.
  if (const std::optional<ship::BuyAction> buy = ship::ParseBuyAction(method)) {
    if (buy->row == ship::BuyAction::Row::Addon) {
      BuyAddon(ship::AddonLetter{buy->index}, buy->attempts);
    } else {
      BuySuper(ship::SuperLetter{buy->index});
    }
    return true;
  }
  return eng::Dispatch(this, method,
                       {
                           {"Load", &PlayerMove::Load},
                           {"Save", &PlayerMove::Save},
                           {"ShopOpen", &PlayerMove::ShopOpen},
                           {"ShopClose", &PlayerMove::ShopClose},
                           {"AddonSet", &PlayerMove::AddonSet},
                           {"AddonShopSet", &PlayerMove::AddonShopSet},
                           {"BasicUp", &PlayerMove::BasicUp},
                           {"BasicUp100", &PlayerMove::BasicUp100},
                           {"SuperSet", &PlayerMove::SuperSet},
                           {"BigBangSet", &PlayerMove::BigBangSet},
                           {"BarrierSet", &PlayerMove::BarrierSet},
                           {"BigBangAct", &PlayerMove::BigBangAct},
                           {"BarrierAct", &PlayerMove::BarrierAct},
                           {"OpenWarp", &PlayerMove::OpenWarp},
                           {"CloseWarp", &PlayerMove::CloseWarp},
                           {"WarnWarp", &PlayerMove::WarnWarp},
                           {"WarpAct", &PlayerMove::WarpAct},
                           {"GoCafe", &PlayerMove::GoCafe},
                       });
}
