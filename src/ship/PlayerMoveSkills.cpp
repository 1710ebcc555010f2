// The two skills (BigBang, Barrier), the warp window and the community page.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/SmokePooling.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"
#include "ship/ShipUi.hpp"

namespace {

constexpr float kBarrierWarnSeconds = 2;
constexpr int32_t kBigBangSmokeNum = 1;
constexpr int32_t kBigBangSmokeLev = 3;

// A recharging skill: the saved cooldown is cut to a maximum that an upgrade may have lowered, then runs
// down; the gauge fills as it does.
void Recharge(float& cur, float max, float dt, const eng::Ref<eng::UiImage>& gauge) {
  cur = core::Clampf(cur, 0, max);
  cur -= dt;
  if (gauge) gauge->fillAmount = (max - cur) / max;
}

// The whole seconds a recharging skill still needs on its button ("12초"); nothing once it is ready.
void ShowSecondsLeft(const eng::Ref<eng::UiLabel>& label, float cur) {
  if (!label) return;
  if (cur <= 0) {
    if (!label->text.empty()) label->SetPlain("");
    return;
  }
  label->SayOf(
      [](long long seconds) {
        return eng::LocalText{"{0}초", {std::to_string(seconds)}};
      },
      static_cast<long long>(std::ceil(cur)));
}

void Restart(const eng::Ref<eng::Animator>& animator, std::string_view state) {
  if (!animator) return;
  animator->Rebind();
  animator->Play(state);
}

}  // namespace

void PlayerMove::BigBangSet() {
  float& left = State().run.BigBang_CoolCur;
  if (left > 0) Recharge(left, BigBang_CoolMax, scene().DeltaTime(), BigBang_Img);
  ShowSecondsLeft(BigBang_Left, left);
}

void PlayerMove::BigBangAct() {
  if (!GM || !GM->GameStart() || State().run.BigBang_CoolCur > 0) return;
  State().run.BigBang_CoolCur = BigBang_CoolMax;
  Restart(BigBang_Ani, "BigBang_Act");
  if (BigBang_Sound) BigBang_Sound->Play();

  SmokePooling* smoke = GM->gameObject().GetComponent<SmokePooling>();
  const double power = Power * BigBang_Power;
  for (eng::GameObject* object : scene().FindAllWithTag(core::kTagMob)) {
    auto* mob = object->GetComponent<MobMove>();
    if (mob == nullptr || mob->HPPoint <= 0) continue;
    core::ApplyDamage(mob->HPPoint, power, mob->Defense, SuperPowerC);
    mob->LastHitBy = "bigbang";
    if (smoke)
      smoke->SmokeMob(kBigBangSmokeNum, kBigBangSmokeLev, core::EffectSize(mob->Size), object->transform().Position());
  }
}

void PlayerMove::BarrierSet() {
  const float dt = scene().DeltaTime();
  float& left = State().run.Barrier_CoolCur;
  if (left > 0) Recharge(left, Barrier_CoolMax, dt, Barrier_Img);
  ShowSecondsLeft(Barrier_Left, left);
  float& up = State().run.BarrierLeft;
  if (up > 0) {
    up -= dt;
    ship::SetShown(Barrier_Obj, true);
    // Asked every step of the last seconds; asking again while it plays does not restart the clip.
    if (up <= kBarrierWarnSeconds && Barrier_Ani && Barrier_Ani->CurrentState() != "Barrier_Warn")
      Barrier_Ani->Play("Barrier_Warn");
  } else {
    ship::SetShown(Barrier_Obj, false);
  }
}

void PlayerMove::BarrierAct() {
  if (!GM || !GM->GameStart() || State().run.Barrier_CoolCur > 0) return;
  State().run.Barrier_CoolCur = Barrier_CoolMax;
  State().run.BarrierLeft = Addon(ship::addon::P).Power;
  ship::SetShown(Barrier_Obj, true);
  Restart(Barrier_Ani, "Barrier_Act");
  if (Barrier_Sound) Barrier_Sound->Play();
}

// The window is a screen of the run controller's (it pauses the run and locks its buttons); without one
// the window still opens and closes.
void PlayerMove::OpenWarp() {
  if (GM) {
    GM->Change(GMMove::ScreenChange::WarpOpened);
  } else {
    ship::SetShown(UI_Warp, true);
  }
}

void PlayerMove::CloseWarp() {
  if (GM) {
    GM->Change(GMMove::ScreenChange::WarpClosed);
  } else {
    ship::SetShown(UI_Warp, false);
  }
}

namespace {

// The warp distance of an entry, or none when the entry is not acceptable: empty, incomplete, not a
// number, or outside [0, the range of super E].
std::optional<float> WarpDistance(const eng::Ref<eng::UiTextField>& field, float maxLightYears) {
  if (!field) return std::nullopt;
  const std::string& text = field->text;
  if (text.empty() || text == "-" || text == "." || text == "-.") return std::nullopt;
  const std::optional<double> parsed = core::ParseNumber(text);
  // Beyond the float range is beyond any warp range; checked first so the conversion stays defined.
  if (!parsed || std::fabs(*parsed) > std::numeric_limits<float>::max()) return std::nullopt;
  const auto x = static_cast<float>(*parsed);
  if (!(x >= 0 && x <= maxLightYears)) return std::nullopt;
  return x == 0 ? 0.0f : x;  // "-0" lands at 0, not at a distance shown as "-0.00"
}

}  // namespace

void PlayerMove::WarnWarp() {
  ship::SetShown(Txt_Warn, !WarpDistance(Txt_Warp, SuperPowerE).has_value());
}

void PlayerMove::WarpAct() {
  const std::optional<float> distance = WarpDistance(Txt_Warp, SuperPowerE);
  if (!distance) return;
  if (auto* animator = gameObject().GetComponent<eng::Animator>()) animator->Play("Warp");
  if (GM) {
    GM->State().run.LightYear = *distance;
    GM->Change(GMMove::ScreenChange::WarpClosed);
  } else {
    ship::SetShown(UI_Warp, false);
  }
}

void PlayerMove::GoCafe() {
  if (eng::Os* os = scene().services().os; os != nullptr && !CafeAddress.empty()) os->OpenUrl(CafeAddress);
}
