// Which screen is up and what holds the run, and the one place that changes them. The actions of the
// run, the ship and the quests each ask for their change; Change shows and hides the panels, locks or
// frees the control buttons (`Buttons`). The holds (core/Holds.hpp) and the screen give GameStart, the
// soft pause every behaviour reads, and the time scale, the hard pause: both are written here alone.
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "services/CloudSaving.hpp"

namespace {

using Screen = GMMove::Screen;
using Change = GMMove::ScreenChange;

enum class Panel : uint8_t { None, MainImage, Cartoon, Shop, Warp, QuestBf, QuestAf, Exit };
enum class Controls : uint8_t { Keep, Lock, Free };

struct Row {
  Change change;
  Screen to;
  Panel shows;
  std::array<Panel, 2> hides;
  Controls controls;
};

// The screen changes. An action leads to its screen from wherever it is pressed (a script can call
// any action at any time), and touches only the panels of its row.
//
// | change        | asked by                                | to          | shows      | hides              | buttons |
// |---------------|-----------------------------------------|-------------|------------|--------------------|---------|
// | TitlePassed   | MainStart, on the first launch          | Comic       |            | MainImage          |         |
// | RunStarted    | MainStart, on later launches            | Live        |            | MainImage, Cartoon |         |
// | ComicPassed   | CartoonStart                            | Live        |            | Cartoon            |         |
// | MenuOpened    | PlayerMove.ShopOpen                     | Menu        | UI_Shop    |                    |         |
// | MenuClosed    | PlayerMove.ShopClose                    | Live        |            | UI_Shop            |         |
// | WarpOpened    | PlayerMove.OpenWarp                     | WarpWindow  | UI_Warp    |                    | lock    |
// | WarpClosed    | PlayerMove.CloseWarp, WarpAct (it went) | Live        |            | UI_Warp            | free    |
// | QuestOffered  | MoveStop in a window, its quest ready   | QuestOffer  | UI_QuestBf |                    | lock    |
// | QuestAccepted | DoMarse                                 | QuestFight  |            | UI_QuestBf         |         |
// | QuestDeclined | QuestNo                                 | Live        |            | UI_QuestBf         | free    |
// | QuestDecided  | ClearMarse … ClearUranu, FailMarse      | QuestResult | UI_QuestAf |                    | lock    |
// | ResultClosed  | QuestEnd                                | Live        |            | UI_QuestAf         | free    |
// | ExitAsked     | the back key                            | (over it)   | UI_Exit    |                    |         |
// | ExitRefused   | ExitNo                                  | (under it)  |            | UI_Exit            |         |
//
// GameStart = the screen is Live or QuestFight, or the catch-up holds the run. The exit dialog is a
// hold over whatever is up: ExitAsked pushes it (time scale 0), ExitRefused pops it, and the screen
// stays as it was. The cloud's own dialogs (Loading, UI_CloudLoad) stay the cloud's; ScreenUp reports
// them.
constexpr std::array<Row, 12> kRows{{
    {Change::TitlePassed, Screen::Comic, Panel::None, {Panel::MainImage, Panel::None}, Controls::Keep},
    {Change::RunStarted, Screen::Live, Panel::None, {Panel::MainImage, Panel::Cartoon}, Controls::Keep},
    {Change::ComicPassed, Screen::Live, Panel::None, {Panel::Cartoon, Panel::None}, Controls::Keep},
    {Change::MenuOpened, Screen::Menu, Panel::Shop, {Panel::None, Panel::None}, Controls::Keep},
    {Change::MenuClosed, Screen::Live, Panel::None, {Panel::Shop, Panel::None}, Controls::Keep},
    {Change::WarpOpened, Screen::WarpWindow, Panel::Warp, {Panel::None, Panel::None}, Controls::Lock},
    {Change::WarpClosed, Screen::Live, Panel::None, {Panel::Warp, Panel::None}, Controls::Free},
    {Change::QuestOffered, Screen::QuestOffer, Panel::QuestBf, {Panel::None, Panel::None}, Controls::Lock},
    {Change::QuestAccepted, Screen::QuestFight, Panel::None, {Panel::QuestBf, Panel::None}, Controls::Keep},
    {Change::QuestDeclined, Screen::Live, Panel::None, {Panel::QuestBf, Panel::None}, Controls::Free},
    {Change::QuestDecided, Screen::QuestResult, Panel::QuestAf, {Panel::None, Panel::None}, Controls::Lock},
    {Change::ResultClosed, Screen::Live, Panel::None, {Panel::QuestAf, Panel::None}, Controls::Free},
}};

constexpr bool InOrder() {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<size_t>(kRows[i].change) != i) return false;
  return true;
}
static_assert(InOrder(), "one row per change, in the order of ScreenChange");

constexpr bool IsLive(Screen screen) { return screen == Screen::Live || screen == Screen::QuestFight; }

void Show(const eng::Ref<eng::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void SetInteractable(const std::vector<eng::Ref<eng::UiButton>>& buttons, bool interactable) {
  for (const auto& button : buttons)
    if (button) button->interactable = interactable;
}

}  // namespace

void GMMove::Change(ScreenChange change) {
  const auto panel = [&](Panel which) -> eng::Ref<eng::GameObject> {
    switch (which) {
      case Panel::None: return {};
      case Panel::MainImage: return MainImage;
      case Panel::Cartoon: return Cartoon;
      case Panel::Shop: return UI_Shop;
      case Panel::Warp: return UI_Warp;
      case Panel::QuestBf: return UI_QuestBf;
      case Panel::QuestAf: return UI_QuestAf;
      case Panel::Exit: return UI_Exit;
    }
    return {};
  };

  if (change == ScreenChange::ExitAsked || change == ScreenChange::ExitRefused) {
    const bool open = change == ScreenChange::ExitAsked;
    if (!open) PopHold(core::Hold::ExitDialog);
    else if (!Held(core::Hold::ExitDialog)) PushHold(core::Hold::ExitDialog);  // one dialog, one hold
    Show(panel(Panel::Exit), open);
    return;
  }

  const Row& row = kRows[static_cast<size_t>(change)];
  screen_ = row.to;
  State().liveness.live_ = IsLive(screen_) || Held(core::Hold::CatchUp);
  for (Panel hidden : row.hides) Show(panel(hidden), false);
  Show(panel(row.shows), true);
  if (row.controls == Controls::Lock) ButtonOff();
  if (row.controls == Controls::Free) ButtonOn();
}

void GMMove::ButtonOff() { SetInteractable(Buttons, false); }
void GMMove::ButtonOn() { SetInteractable(Buttons, true); }

void GMMove::PushHold(core::Hold hold) {
  holds_.push_back(hold);
  FollowHolds();
}

void GMMove::PopHold(core::Hold hold) {
  const auto latest = std::find(holds_.rbegin(), holds_.rend(), hold);
  if (latest != holds_.rend()) holds_.erase(std::next(latest).base());
  FollowHolds();
}

bool GMMove::Held(core::Hold hold) const {
  return std::find(holds_.begin(), holds_.end(), hold) != holds_.end();
}

void GMMove::FollowHolds() {
  State().liveness.live_ = IsLive(screen_) || Held(core::Hold::CatchUp);
  scene().SetTimeScale(Held(core::Hold::ExitDialog) || Held(core::Hold::Cloud) ? 0 : 1);
}

void GMMove::Leave() {
  PopHold(core::Hold::ExitDialog);
  if (auto* os = scene().services().os) os->Quit();
}

GMMove::Screen GMMove::ScreenUp() const {
  if (Held(core::Hold::Cloud)) return Screen::CloudBusy;
  if (Held(core::Hold::ExitDialog)) return Screen::ExitDialog;
  if (Cloud && Cloud->UI_CloudLoad && Cloud->UI_CloudLoad->activeInHierarchy()) return Screen::CloudLoad;
  return screen_;
}
