/*
 * Fixed steps gather and decide, frames show. Each step of a started run adds its time and the
 * ledger's totals to the income meter, and each tenth step settles the loss warning and the
 * current hint. OnFrame then turns that kept state into panels, marks and words, hiding what does
 * not suit the screen that is up. A hint ends when its name enters HintsSeen, after which
 * guide::ChooseHint passes over it. Toasts stand apart: Toast starts one at once and FadeToast
 * wears it down in frame time.
 */
#include "guide/GuideMove.hpp"

#include <algorithm>
#include <cmath>

#include "core/NumberText.hpp"
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/Payout.hpp"
#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace {

constexpr double kAimHintSeconds = 8;      // the aim hint goes by itself after this much play
constexpr double kPlanetHintSeconds = 15;  // and the next planet's
// The hints and the warning are decided every few fixed steps (a time away played in the background
// ends where the same time played live would), and shown every frame.
constexpr uint64_t kDecideEverySteps = 10;
// Losses outrun the income when the hits of this much play cost more than its kills paid.
constexpr size_t kLossSeconds = 20;
constexpr double kWarningAtLeast = 5;  // seconds the warning stays once shown
constexpr double kToastSeconds = 3, kToastFade = 1;
constexpr core::Color kToastDone{0.1f, 0.42f, 0.24f, 0.95f}, kToastFailed{0.55f, 0.14f, 0.14f, 0.95f};

// Only a change reaches SetActive, so callers can ask every frame; an empty reference is skipped.
void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// An object switched on under a parent that is off counts as hidden here, as does an empty
// reference.
bool Shown(const eng::Ref<eng::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Drops the sign, because ShowIncome puts its own in front.
std::string Whole(double value) {
  return core::FormatPattern(std::abs(value), "#,##0");
}

// The background tops out at 0.95, the alpha of both toast colours, while labels reach 1. Only
// direct children are faded.
void SetAlpha(eng::GameObject& object, float alpha) {
  if (auto* image = object.GetComponent<eng::UiImage>()) image->color.a = alpha * 0.95f;
  for (eng::GameObject* child : object.children())
    if (auto* label = child->GetComponent<eng::UiLabel>()) label->color.a = alpha;
}

}  // namespace

bool GuideMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"CloseHint", &GuideMove::CloseHint}});
}

void GuideMove::OnFixedStep() {
  const double dt = scene().DeltaTime();
  if (GM && GM->GameStart()) {
    const eng::Services::Ledger& ledger = scene().services().ledger;
    playedSeconds_ += dt;
    // The meter gets running totals and takes the differences itself. It is fed before the
    // decisions below, so they see this step too.
    income_.Played(dt, {ledger.earned, ledger.lost, ledger.charged});
  }
  // The deciders are handed the time of all ten steps, so their timers keep pace with play: steps
  // of 0.02 s give one decision per 0.2 s.
  if (scene().FixedStepCount() % kDecideEverySteps != 0) return;
  const double span = dt * static_cast<double>(kDecideEverySteps);
  DecideLossWarning(span);
  DecideHint(span);
}

void GuideMove::OnFrame() {
  const Up up = ScreenUp();
  ShowIncome();
  ShowRocks();
  // The countdown goes on whatever screen is up; only the panel depends on the live screen and the
  // covers.
  SetShown(Panel_LossWarn, warnSeconds_ > 0 && up.live && !Covered());
  ShowHint(up);
  ShowGiantHealth(up);
  FadeToast(scene().DeltaTime());
}

// Without a GM this is the title, which leaves all three flags false.
GuideMove::Up GuideMove::ScreenUp() const {
  const GMMove::Screen screen = GM ? GM->ScreenUp() : GMMove::Screen::Title;
  return {screen == GMMove::Screen::Live, screen == GMMove::Screen::Menu, screen == GMMove::Screen::QuestFight};
}

// Rounding comes before the sign is picked: a net of -0.4 becomes -0, which is not below zero, and
// so reads as "+0".
void GuideMove::ShowIncome() {
  if (!Txt_Income) return;
  // Every frame: the words are built only when the amount changes.
  Txt_Income->SayOf([](double net) { return eng::LocalText{"수입 {0}{1}원/분", {net < 0 ? "-" : "+", Whole(net)}}; },
                    std::round(income_.Last().Net()));
}

void GuideMove::ShowRocks() {
  const int rocks = Player ? std::max(Player->State().wallet.Stone, 0) : 0;
  // rocksShown_ starts at -1, a count the clamp above cannot give, so the first call sets the
  // badge even for 0 rocks.
  if (rocks == rocksShown_) return;
  rocksShown_ = rocks;
  SetShown(Badge_Rocks, rocks > 0);
  if (Txt_Rocks && rocks > 0) Txt_Rocks->SetPlain(rocks > 999 ? "999+" : std::to_string(rocks));
}

// Tells what is on screen, not what was decided: behind a cover this is false even while
// warnSeconds_ still runs.
bool GuideMove::LossWarningShown() const {
  return Shown(Panel_LossWarn);
}

void GuideMove::DecideLossWarning(double seconds) {
  const IncomeMeter::Span span = income_.Last(kLossSeconds);
  const bool live = Playing();
  // The span includes the second under way, so a full window may hold little more than 19 s, and
  // the +1 lets it pass: 19.02 + 1 reaches 20, while 18.9 + 1 does not. Early in a run nothing is
  // warned of.
  const bool outrun = span.seconds + 1 >= kLossSeconds && span.charged > span.earned;
  // Refilled at each decision while losses lead, and counted down afterwards, so income hovering
  // around the limit does not make the panel flicker.
  if (live && outrun) warnSeconds_ = kWarningAtLeast;
  else warnSeconds_ = std::max(0.0, warnSeconds_ - seconds);
}

// The run plays and no fight holds the eye: a time away played behind the title counts, as the same
// time played live would.
bool GuideMove::Playing() const {
  return GM && GM->GameStart() && GM->ScreenUp() != GMMove::Screen::QuestFight;
}

// One visible cover is enough; with none set nothing is covered.
bool GuideMove::Covered() const {
  return std::any_of(Covers.begin(), Covers.end(), [](const eng::Ref<eng::GameObject>& panel) { return Shown(panel); });
}

// Only compared with an earlier sum, so a level gained in any of the three groups counts as an
// upgrade.
int GuideMove::Levels() const {
  if (!Player) return 0;
  int levels = Player->State().levels.BasicLevel;
  for (int32_t level : Player->State().levels.AddonLev) levels += level;
  for (int32_t level : Player->State().levels.SuperLevels) levels += level;
  return levels;
}

void GuideMove::MarkSeen(Hint hint) {
  // emplace reports false for a name already there, so the listener is told once per hint even if
  // time and the close button both end it.
  if (!HintsSeen.emplace(HintName(hint)).second) return;
  if (onHintsChange) onHintsChange();
}

// hint_ itself stays until the next decision; ShowHint hides the panel meanwhile because it asks
// Seen each frame.
void GuideMove::CloseHint() {
  if (hint_) MarkSeen(*hint_);
}

// Ends the current hint first and chooses afterwards, so a hint just marked seen cannot be chosen
// again. With hints off or no GM the facts keep their defaults, nothing fits, and hint_ is
// cleared.
void GuideMove::DecideHint(double seconds) {
  guide::HintFacts facts;
  if (HintsOn && GM) {
    facts.live = Playing();
    facts.menu = GM->ScreenUp() == GMMove::Screen::Menu;
    facts.canBuy = (facts.live || facts.menu) && Player && Player->CanBuySomething();
    facts.movingAway = GM->State().run.MoveCode == 1 || GM->State().run.MoveCode == 3;
    facts.planetAhead = guide::NextPlanet(GM->State().run.LightYear).has_value();
    facts.rocks = Player ? Player->State().wallet.Stone : 0;
    facts.playedSeconds = playedSeconds_;
  }
  // What ends a hint without its close button: time, or the player doing what it says.
  if (hint_) {
    // Time off the live run does not use up a timed hint.
    if (facts.live) hintSeconds_ += seconds;
    switch (*hint_) {
      case Hint::Aim:
        if (hintSeconds_ >= kAimHintSeconds) MarkSeen(Hint::Aim);
        break;
      case Hint::Upgrade:
        // Compared with the sum taken when the hint came up, so upgrades bought earlier do not end
        // it.
        if (Levels() > levelsAtHint_) MarkSeen(Hint::Upgrade);
        break;
      case Hint::Move:
        if (GM && GM->State().run.MoveCode != 0) MarkSeen(Hint::Move);
        break;
      case Hint::Rocks:
        if (Shown(Menu_Stone)) MarkSeen(Hint::Rocks);
        break;
      case Hint::Planet:
        if (hintSeconds_ >= kPlanetHintSeconds) MarkSeen(Hint::Planet);
        break;
    }
  }
  // Chosen afresh at each decision, so a hint also goes when its facts stop fitting, without being
  // marked seen. An aim hint 5 s old when a quest fight starts is dropped, and later gets its full
  // 8 s again.
  const std::optional<Hint> next = guide::ChooseHint(facts, HintsSeen);
  if (next != hint_) {
    hint_ = next;
    hintSeconds_ = 0;
    if (next == Hint::Upgrade) levelsAtHint_ = Levels();
  }
}

void GuideMove::ShowHint(Up up) {
  // Decided on the run's steps; shown only where it still fits (the close button acts at once).
  const bool shown = hint_ && (up.live || up.menu) && HintsOn && !guide::Seen(HintsSeen, *hint_) && !Covered();
  SetShown(Panel_Hint, shown);
  if (shown) SayHint(*hint_, up.menu);
  // Includes `shown`, so every mark goes out together with the panel.
  const auto is = [&](Hint hint) { return shown && hint_ == hint; };
  // The marks lead the player step by step: the menu button while live, then the upgrade tab, and
  // once that tab is open the basic weapon's button.
  const bool upgradeTab = is(Hint::Upgrade) && up.menu && Shown(Menu_Upgrade);
  SetShown(Mark_Menu, (is(Hint::Upgrade) || is(Hint::Rocks)) && up.live);
  SetShown(Mark_UpgradeTab, is(Hint::Upgrade) && up.menu && !upgradeTab);
  // No mark on a button that cannot be pressed; SayHint then points to the bright buttons instead.
  SetShown(Mark_BasicUp, upgradeTab && Player && Player->But_BasicUp && !Player->But_BasicUp->unavailable);
  SetShown(Mark_StoneTab, is(Hint::Rocks) && up.menu);
  SetShown(Mark_MoveUp, is(Hint::Move));
}

// Runs each frame the hint is up, so the words follow the player from the live screen into the
// menu and its tab.
void GuideMove::SayHint(Hint hint, bool menu) {
  if (!Txt_Hint) return;
  switch (hint) {
    case Hint::Aim:
      Txt_Hint->Say("포인터나 손가락으로 조준하세요.\n우주선이 그쪽을 보고 저절로 쏩니다.");
      break;
    case Hint::Upgrade:
      if (!menu) Txt_Hint->Say("강화할 돈이 모였습니다!\n아래 ‘메뉴’를 누르세요.");
      else if (!Shown(Menu_Upgrade)) Txt_Hint->Say("‘강화’ 탭을 누르세요.");
      else if (Player && Player->But_BasicUp && !Player->But_BasicUp->unavailable)
        Txt_Hint->Say("‘기본 무기’의 ‘강화’를 누르세요.\n더 세게, 더 빨리 쏩니다.");
      else Txt_Hint->Say("밝은 ‘강화’ 버튼을 누르세요.\n흐린 버튼은 아직 살 수 없습니다.");
      break;
    case Hint::Move:
      Txt_Hint->Say("▲ 지구에서 멀어집니다 (한 번 더: 빠르게).\n멀수록 운석이 더 많이 주지만 더 세집니다.\n■ 그 자리에 멈춥니다.");
      break;
    case Hint::Rocks: {
      const int rocks = Player ? Player->State().wallet.Stone : 0;
      if (menu) Txt_Hint->SayOf([](int n) { return eng::LocalText{"암석 {0}개가 기다립니다.\n‘암석’ 탭에서 깨세요.", {std::to_string(n)}}; }, rocks);
      else Txt_Hint->SayOf([](int n) { return eng::LocalText{"암석 {0}개가 기다립니다.\n‘메뉴’의 ‘암석’ 탭에서 깨세요.", {std::to_string(n)}}; }, rocks);
      break;
    }
    case Hint::Planet:
      // NextPlanet goes by areaTo, the end of the window, so a ship already past lightYears but
      // short of areaTo still gets this planet; the clamp then shows 0.0 rather than a negative
      // distance.
      if (const auto planet = GM ? guide::NextPlanet(GM->State().run.LightYear) : std::nullopt)
        Txt_Hint->Say(
            {"다음 행성: {0}까지 {1}광년\n그곳에서 ■ 멈추면 퀘스트가 열립니다.",
             {planet->shown,
              core::FormatPattern(std::max(0.0f, planet->lightYears - GM->State().run.LightYear), "0.0")}});
      break;
  }
}

void GuideMove::ShowGiantHealth(Up up) {
  const eng::GameObject* giant = nullptr;
  // A giant with no health left is passed over, so the bar goes as soon as its health is gone,
  // even if its object is still active.
  if (up.questFight)
    for (const eng::GameObject* mob : scene().FindAllWithTag(core::kTagMob))
      if (const auto* move = mob->GetComponent<MobMove>(); move && move->King && move->HPPoint > 0) giant = mob;
  SetShown(Panel_GiantHp, giant != nullptr);
  if (giant == nullptr) return;
  const double hp = giant->GetComponent<MobMove>()->HPPoint;
  if (giant->serial() != giantSerial_) {
    giantSerial_ = giant->serial();
    giantMaxHp_ = hp;
  }
  // The highest health seen serves as full, which keeps the fill at 1 or below: first seen at 900
  // and then at 1200, the giant at 600 fills half.
  giantMaxHp_ = std::max(giantMaxHp_, hp);
  if (Img_GiantHp) Img_GiantHp->fillAmount = giantMaxHp_ > 0 ? static_cast<float>(hp / giantMaxHp_) : 0;
}

// A new note replaces the one on show and restarts its time; without a panel it is dropped.
void GuideMove::Toast(eng::LocalText text, bool done) {
  if (!Panel_Toast) return;
  SetShown(Panel_Toast, true);
  if (auto* face = Panel_Toast->GetComponent<eng::UiImage>()) face->color = done ? kToastDone : kToastFailed;
  if (Txt_Toast) Txt_Toast->Say(std::move(text));
  toastSeconds_ = kToastSeconds + kToastFade;
  // An earlier note may have left the labels half faded.
  SetAlpha(*Panel_Toast, 1);
}

void GuideMove::FadeToast(float dt) {
  if (!Shown(Panel_Toast)) return;
  toastSeconds_ -= dt;
  // Of the 4 s, alpha is held at 1 until the last one: 2.5 s left gives 1, 0.25 s left gives 0.25.
  // A panel under a hidden parent stops the clock through the test above.
  if (toastSeconds_ <= 0) SetShown(Panel_Toast, false);
  else SetAlpha(*Panel_Toast, static_cast<float>(std::min(1.0, toastSeconds_ / kToastFade)));
}
