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
#include "state/StateStore.hpp"
#include "weapons/BulletPooling.hpp"

namespace {

// In seconds, as SaveTime is lowered by the step's DeltaTime.
constexpr float kSaveInterval = 1;
constexpr float kBasicSpeed = 50;
constexpr float kCriticalSize = 2;
constexpr float kFreezeExtraSize = 0.25f;
// Index 11, and M below is 12; both serve for State().levels.AddonLev and for Addons, so the two
// must keep the same letter order.
constexpr size_t kFreezing = ship::addon::L.index;
constexpr size_t kCritical = ship::addon::M.index;

std::string Grouped(double value) { return core::FormatPattern(value, "#,##0"); }

}  // namespace

state::GameState& PlayerMove::State() const {
  return scene().Shared<state::GameState>();
}

// Load comes before the two panel calls, so that they run on the stored levels rather than on the
// fresh state.
void PlayerMove::OnStart() {
  State().run.BarrierLeft = Barrier_Start;
  Load();
  AddonShopSet();
  SuperSet();
}

// Texts and the save run on every step, while aim, shots, add-ons and timers wait for GameStart.
// Without a GM the ship therefore never fires, but it still saves.
void PlayerMove::OnFixedStep() {
  const float dt = scene().DeltaTime();

  state::GameState& game = State();
  ship::SetTextOf(
      Txt_Money,
      [](double money) {
        return eng::LocalText{"- 자금 : {0}원", {Grouped(money)}};
      },
      game.wallet.Money);
  ship::SetTextOf(
      Txt_InMoney,
      [](double money, double stones) {
        return eng::LocalText{"▣ 자금 : {0}원\n▣ 파워스톤: {1}개", {Grouped(money), Grouped(stones)}};
      },
      game.wallet.Money, static_cast<double>(game.wallet.PowerStone));
  ship::SetTextOf(
      Txt_KillStone,
      [](double kills) {
        return eng::LocalText{"파괴한 운석 : {0}개", {Grouped(kills)}};
      },
      static_cast<double>(game.wallet.KillStones));
  if (UI_Shop && UI_Shop->activeInHierarchy()) ShowPurchasable();

  if (GM && GM->GameStart()) {
    // Aim comes first, because BasicShot fires along the LookAngle set here; after the shot it
    // would use the previous step's angle.
    SetTargetArea();
    if (core::CountDown(CoolCur, CoolMax, dt)) {
      BasicShot();
      if (BasicSound) BasicSound->Play();
    }
    AddonSet();
    // The test precedes the subtraction, so the last step can leave a value just below zero: 0.01
    // less a step of 0.02 gives -0.01. The next step then takes the else branch and hides the
    // display.
    if (game.levels.BurnTime > 0) {
      game.levels.BurnTime -= dt;
      ship::SetShown(UI_BurnTime, true);
      ship::SetTextOf(
          Txt_BurnTime,
          [](float left) {
            return eng::LocalText{"{0}초", {core::FormatPattern(left, "00")}};
          },
          game.levels.BurnTime);
    } else {
      ship::SetShown(UI_BurnTime, false);
    }
    BigBangSet();
    BarrierSet();
  }

  // The save runs in menus and pauses too, so a purchase reaches the store within a second.
  if (SaveTime <= 0) {
    // The saving step subtracts nothing. With a step of 0.25 the timer goes 1, 0.75, 0.5, 0.25, 0
    // and the fifth step after a save saves again.
    SaveTime = kSaveInterval;
    Save();
  } else {
    SaveTime -= dt;
  }
}

void PlayerMove::SetTargetArea() {
  const eng::Services& services = scene().services();
  // The direction runs from the world origin to the pointer, not from the ship. Dropping z after
  // normalizing shortens the vector but leaves its angle in the plane unchanged.
  const core::Vec3 n = services.camera.ScreenToWorld(services.input.pointerScreen).Normalized();
  LookAngle = core::FacingOf(core::Vec3(n.x, n.y, 0));
  if (Ship) Ship->transform().localRotation = LookAngle;
}

// Rolls critical and freezing independently, so one shot can be both. A roll is drawn only when
// its add-on is owned, critical first; changing that order changes what a given random sequence
// produces.
void PlayerMove::BasicShot() {
  eng::Random& random = scene().services().random;
  double pow = Power;
  float size = 1;
  const std::vector<int32_t>& owned = State().levels.AddonLev;
  // The size check guards the index, since the level list is a vector that may hold fewer than 13
  // entries. With Power 10 and an add-on Power of 3, a critical shot carries 30 at size 2.
  if (owned.size() > kCritical && owned[kCritical] >= 1 && random.RangeFloat(0, 100) <= PersentM) {
    pow = pow * Addons[kCritical].Power;
    size = kCriticalSize;
  }
  const bool freezing =
      owned.size() > kFreezing && owned[kFreezing] >= 1 && random.RangeFloat(0, 100) <= PersentL;

  // The pool sits on the GM's object; without either, the shot is dropped after the rolls have
  // been drawn.
  BulletPooling* pool = GM ? GM->gameObject().GetComponent<BulletPooling>() : nullptr;
  if (pool == nullptr) return;
  const core::Vec3 muzzle = ShootArea ? ShootArea->transform().Position() : gameObject().transform().Position();
  const float face = Ship ? Ship->transform().localRotation : LookAngle;
  if (freezing) {
    // The freezing extra is added to the size, not multiplied: 1.25 for a plain shot, 2.25 for a
    // critical one. The pow is the same as without freezing.
    pool->MakeBullet(4, size + kFreezeExtraSize, pow, kBasicSpeed, LookAngle, Addons[kFreezing].Power, 0, 1, 2, muzzle, face,
                     SuperPowerA, "basic");
  } else {
    pool->MakeBullet(0, size, pow, kBasicSpeed, LookAngle, 0, 0, 0, 0, muzzle, face, SuperPowerA, "basic");
  }
}

// Fills the shared state in place and redraws nothing, so a caller that needs the shop panel
// current must follow it with AddonShopSet and SuperSet, as OnStart does.
void PlayerMove::Load() {
  state::LoadFromStore(*scene().services().prefs, state::Owner::Ship, {}, State());
}

void PlayerMove::Save() {
  state::SaveToStore(*scene().services().prefs, state::Owner::Ship, State());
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
  // The braces give every slot its AddonSlot defaults; the four letters below replace only
  // CoolMax.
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
    // True means the name was recognised, whatever came of the purchase.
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
