// Planet quests: the windows around five planets, the offer, the fight against a giant meteor, the result.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/NumberText.hpp"
#include "core/Rules.hpp"
#include "meteors/KingPool.hpp"
#include "meteors/MobMove.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"
#include "state/Planets.hpp"

namespace {

// A planet's quest; its window of the distance (both ends included) is the planet's (state/Planets.hpp).
struct Quest {
  // The amounts actually paid. The reward text repeats them by hand, so a change to money or rocks
  // needs the same change in the text.
  double money;
  int32_t rocks;
  std::string_view offer;
  std::string_view reward;
};
// Area k is entry k − 1; its cooldown is QuestCoolCur[k − 1] and its giant meteor KingPool kind k − 1.
constexpr std::array<Quest, state::kQuestAreas> kQuests{{
    {250'000'000, 50, "거대 운석을 파괴하라!\n(체력 : 650만 ~ 750만, 데미지 감소 50%)",
     "- 자금 : 250,000,000원\n- 암석 : 50개"},
    {125'000'000, 30, "거대 운석을 파괴하라!\n(체력 : 260만 ~ 300만, 데미지 감소 20%)",
     "- 자금 : 125,000,000원\n- 암석 : 30개"},
    {425'000'000, 70, "거대 운석을 파괴하라!\n(체력 : 910만 ~ 1050만, 데미지 감소 70%)",
     "- 자금 : 425,000,000원\n- 암석 : 70개"},
    {825'000'000, 95, "거대 운석을 파괴하라!\n(체력 : 1950만 ~ 2550만, 데미지 감소 80%)",
     "- 자금 : 825,000,000원\n- 암석 : 95개"},
    {1'555'000'000, 120, "거대 운석을 파괴하라!\n(체력 : 6500만 ~ 7500만, 데미지 감소 90%)",
     "- 자금 : 1555,000,000원\n- 암석 : 120개"},
}};
constexpr std::string_view kWon = "★ 퀘스트 성공 ★";
constexpr std::string_view kLost = "★ 퀘스트 실패 ★";
constexpr std::string_view kLostReward = "다음 기회에…";

// Guards each use of area - 1 as an index: area 0, outside the windows, would otherwise wrap to a
// huge size_t.
bool IsArea(int32_t area) { return area >= 1 && area <= static_cast<int32_t>(kQuests.size()); }

int32_t AreaAt(float lightYear) {
  // Starts at 1 because entry 0 of the planets is Earth, which has no quest. If windows
  // overlapped, the lower area would win.
  for (int area = 1; area <= state::kQuestAreas; ++area) {
    const state::Planet& planet = state::kPlanets[static_cast<size_t>(area)];
    if (lightYear >= planet.areaFrom && lightYear <= planet.areaTo) return area;
  }
  return 0;
}

void SetText(const eng::Ref<eng::UiLabel>& label, std::string_view text) {
  if (label) label->Say(text);
}

}  // namespace

void GMMove::GoMarse() {
  state::Run& run = State().run;
  const int32_t area = AreaAt(run.LightYear);
  // The sprites are touched only when the area changes. The stored area is what QuestOffer,
  // DoMarse and GiantEnded later act on.
  if (area != run.QuestArea) {
    run.QuestArea = area;
    const auto sprite = static_cast<size_t>(area);
    if (sprite < Img_MovSp.size()) {
      if (But_MovSp) But_MovSp->sprite = Img_MovSp[sprite];
      if (Img_MovQt) Img_MovQt->sprite = Img_MovSp[sprite];
    }
  }

  eng::GameObject* timer = Txt_QuestTime ? &Txt_QuestTime->gameObject() : nullptr;
  if (area != 0) {
    const auto i = static_cast<size_t>(area - 1);
    const float left = run.QuestCoolCur[i];
    if (timer != nullptr) {
      // Switches the object only when its state differs from the wanted one, not in each step.
      if (left > 0 && !timer->activeSelf()) timer->SetActive(true);
      else if (left <= 0 && timer->activeSelf()) timer->SetActive(false);
      if (timer->activeSelf())
        Txt_QuestTime->SetPlainOf([](float seconds) { return core::FormatPattern(seconds, "000"); }, left);
    }
    // Fills up as the cooldown runs out: with a maximum of 300 and 75 seconds left it is 0.75. A
    // zero maximum would divide by zero, hence the tuning check for positive values.
    if (But_MovSp) But_MovSp->fillAmount = (QuestCoolMax[i] - left) / QuestCoolMax[i];
  } else {
    if (timer != nullptr && timer->activeSelf()) timer->SetActive(false);
    if (But_MovSp) But_MovSp->fillAmount = 1;
  }

  // Every cooldown runs in every live step, wherever the ship is.
  const float dt = scene().DeltaTime();
  // Done after the display, so the timer shows the value from before this step. An extra call of
  // GoMarse by name would take off an extra step.
  for (float& left : run.QuestCoolCur)
    if (left > 0) left -= dt;

  WatchQuestBoss();
}

void GMMove::QuestOffer() {
  const state::Run& run = State().run;
  // With no quest ready here, MoveStop remains a plain stop and no window opens.
  if (!IsArea(run.QuestArea) || run.QuestCoolCur[static_cast<size_t>(run.QuestArea - 1)] > 0) return;
  Change(ScreenChange::QuestOffered);
  SetText(Txt_QuestInf, kQuests[static_cast<size_t>(run.QuestArea - 1)].offer);
}

void GMMove::DoMarse() {
  state::Run& run = State().run;
  // Checked again because this action can also be called by name, without an offer before it.
  if (!IsArea(run.QuestArea)) return;
  const auto i = static_cast<size_t>(run.QuestArea - 1);
  // The cooldown is charged on acceptance, so a lost fight costs as much waiting as a won one.
  // Declining costs none.
  run.QuestCoolCur[i] = QuestCoolMax[i];
  Change(ScreenChange::QuestAccepted);
  // Drops the giant of an earlier fight. Without a pool the reference stays empty, and the check
  // below ends the fight as lost.
  questBoss_.Reset();
  if (auto* pool = gameObject().GetComponent<KingPool>()) {
    // Areas count from 1 and kinds from 0: area 3 asks for kind 2.
    pool->MakeMob(run.QuestArea - 1, run.QuestArea - 1);
    questBoss_ = pool->LastMade();
  }
  // Must be set before the check below, which does nothing outside a fight.
  questFight_ = true;
  // With the control buttons off, a fight without its giant meteor would strand the player.
  WatchQuestBoss();
}

void GMMove::QuestNo() { Change(ScreenChange::QuestDeclined); }

void GMMove::GiantEnded(GiantEnd end) {
  // Only a crash loses here; every other end counts as a win for the current area.
  if (end == GiantEnd::Crashed) {
    FailMarse();
    return;
  }
  // Ordered by area, so area 1 calls the first entry.
  constexpr std::array<void (GMMove::*)(), kQuests.size()> kWins{
      &GMMove::ClearMarse, &GMMove::ClearMoons, &GMMove::ClearJupit, &GMMove::ClearSatur, &GMMove::ClearUranu};
  const int32_t area = State().run.QuestArea;
  if (IsArea(area)) (this->*kWins[static_cast<size_t>(area - 1)])();
}

void GMMove::ClearMarse() { QuestResult(1, true); }
void GMMove::ClearMoons() { QuestResult(2, true); }
void GMMove::ClearJupit() { QuestResult(3, true); }
void GMMove::ClearSatur() { QuestResult(4, true); }
void GMMove::ClearUranu() { QuestResult(5, true); }
// Area 0 is never used as an index, because a loss returns before the reward is looked up.
void GMMove::FailMarse() { QuestResult(0, false); }

void GMMove::QuestResult(int area, bool success) {
  // Cleared first, so WatchQuestBoss cannot report a second result for the same fight once the
  // giant is gone.
  questFight_ = false;
  questBoss_.Reset();
  // Leaves the live screens and locks the buttons until QuestEnd closes the result.
  Change(ScreenChange::QuestDecided);
  SetText(Txt_QuestEnd, success ? kWon : kLost);
  scene().services().Count(success ? "quests.won" : "quests.lost");
  if (!success) {
    SetText(Txt_QuestGet, kLostReward);
    return;
  }
  // Area 2 reads entry 1, which pays 125,000,000 and 30 rocks.
  const Quest& quest = kQuests[static_cast<size_t>(area - 1)];
  SetText(Txt_QuestGet, quest.reward);
  State().wallet.Earn(quest.money);
  State().wallet.AddStones(quest.rocks);
}

void GMMove::QuestEnd() { Change(ScreenChange::ResultClosed); }

void GMMove::ShowRewardedAd() {
  constexpr float kBoosterSeconds = 120;
  // Sets the time and does not add to it: with 50 seconds left the result is 120, not 170.
  State().levels.BurnTime = kBoosterSeconds;
}

void GMMove::WatchQuestBoss() {
  if (!questFight_) return;
  const eng::GameObject* boss = questBoss_.Get();
  const MobMove* move = boss != nullptr ? boss->GetComponent<MobMove>() : nullptr;
  // The giant must exist with its MobMove, be active along with its parents, and be marked as in
  // use. Failing any one of these loses the fight.
  const bool inPlay = move != nullptr && boss->activeInHierarchy() && move->Using;
  if (!inPlay) FailMarse();
}
