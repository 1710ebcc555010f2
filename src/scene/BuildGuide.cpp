// What the player is told around the rules (GuideMove): the income under the money, the rocks badge on
// the menu button, the loss warning, the hint card and the marks beside what a hint points at, the
// quest giant's health bar and the toasts. Built last: objects built before keep their serials (and
// kept recordings their clicks).
#include "guide/GuideMove.hpp"
#include "scene/BuildParts.hpp"
#include "services/CloudSaving.hpp"

namespace scene {

namespace {

using eng::TextAlign;
constexpr core::Color kMarkColour{0.35f, 1, 0.72f, 1};  // apart from the gold, red and white of floating texts
constexpr core::Color kHintCard{0.1f, 0.16f, 0.32f, 0.94f};

// A mark beside `target` (a child of it, so that it shows and moves with it), hidden until a hint asks.
eng::Ref<eng::GameObject> Mark(Context& c, std::string_view target, UiBox box, const char* arrow) {
  eng::GameObject* object = c.scene.FindByName(target);
  if (object == nullptr) return {};
  eng::UiLabel& label = c.ui.Label(*object, "Mark_" + std::string(target), box, "",
                                   {theme::kTitle + 4, TextAlign::Center, kMarkColour, true});
  label.SetPlain(arrow);
  label.outlined = true;
  label.gameObject().SetActive(false);
  return &label.gameObject();
}

void Hud(Context& c, GuideMove& guide) {
  eng::GameObject* status = c.scene.FindByName("HudStatus");
  eng::GameObject* menu = c.scene.FindByName("But_Menu");
  if (status == nullptr || menu == nullptr) return;
  guide.Txt_Income = &c.ui.Label(*status, "Txt_Income", {12, 94, 270, 24}, "",
                                 {theme::kSmall, TextAlign::Left, theme::kTextGold});

  // The rocks waiting, on the menu button's corner.
  eng::GameObject& badge = c.ui.Node(*menu, "Badge_Rocks", {80, -12, 44, 28});
  c.ui.Fill(badge, theme::kButtonStop, 14);
  guide.Txt_Rocks = &c.ui.Label(badge, "Txt_Rocks", {0, 0, 44, 28}, "", {theme::kTiny, TextAlign::Center, theme::kText, true});
  badge.SetActive(false);
  guide.Badge_Rocks = &badge;

  eng::GameObject& hud = *c.canvas->FindChild("HUD");
  eng::GameObject& warn = c.ui.Node(hud, "Panel_LossWarn", {30, 280, 480, 84});
  c.ui.Fill(warn, {0.45f, 0.08f, 0.08f, 0.88f}, 14);
  c.ui.Label(warn, "Txt_LossWarn", {12, 4, 456, 76},
             "맞는 손해가 버는 돈보다 큽니다!\n■ 정지로 멈추거나 ‘지구 귀환’으로 돌아가세요.",
             {theme::kBody, TextAlign::Center, theme::kText, true});
  warn.SetActive(false);
  guide.Panel_LossWarn = &warn;

  // The quest giant's health, under the status panel while the fight lasts.
  eng::GameObject& giant = c.ui.Node(hud, "Panel_GiantHp", {70, 196, 400, 40});
  c.ui.Fill(giant, {0, 0, 0, 0.55f}, 10);
  c.ui.Label(giant, "Lbl_GiantHp", {10, 0, 110, 40}, "거대 운석", {theme::kSmall, TextAlign::Left, theme::kText, true});
  eng::GameObject& track = c.ui.Node(giant, "Img_GiantHpTrack", {120, 12, 268, 16});
  c.ui.Fill(track, theme::kCard, 8);
  eng::GameObject& bar = c.ui.Cover(track, "Img_GiantHp");
  eng::UiImage& fill = c.ui.Fill(bar, theme::kTextWarn, 8);
  fill.fillMethod = eng::FillMethod::Horizontal;
  guide.Img_GiantHp = &fill;
  giant.SetActive(false);
  guide.Panel_GiantHp = &giant;
}

void HintCard(Context& c, eng::GameObject& layer, eng::GameObject& object, GuideMove& guide) {
  // Below the ship and above the controls: it covers no button of the run, nor the quest timer.
  eng::GameObject& card = c.ui.Node(layer, "Panel_Hint", {14, 550, 424, 126});
  c.ui.Fill(card, kHintCard, 14);
  guide.Txt_Hint = &c.ui.Label(card, "Txt_Hint", {14, 8, 340, 110}, "", {theme::kSmall + 1, TextAlign::Left});
  // A fingertip wide on a phone (44 points are 61 reference pixels there), inside the card: what the
  // card stands over is never reached through the close button's margin.
  c.ui.Button(card, "But_HintClose", {358, 4, 62, 62}, "GuideMove.CloseHint", object, "×", theme::kButton,
              theme::kHeading);
  card.SetActive(false);
  guide.Panel_Hint = &card;

  guide.Mark_Menu = Mark(c, "But_Menu", {35, -42, 40, 40}, "▼");
  guide.Mark_UpgradeTab = Mark(c, "But_Tab_Upgrade", {28, 44, 40, 36}, "▲");
  guide.Mark_StoneTab = Mark(c, "But_Tab_Stone", {28, 44, 40, 36}, "▲");
  guide.Mark_BasicUp = Mark(c, "But_Up_Basic", {-36, 4, 34, 36}, "▶");
  guide.Mark_MoveUp = Mark(c, "But_MovUp", {18, -40, 40, 38}, "▼");
}

// The quest's cooldown beside the stop button, in whole seconds: a caption says what it counts.
void QuestTimerCaption(Context& c) {
  eng::GameObject* timer = c.scene.FindByName("Txt_QuestTime");
  if (timer == nullptr) return;
  c.ui.Label(*timer, "Lbl_QuestTime", {-66, -22, 128, 20}, "다음 퀘스트까지 (초)",
             {theme::kTiny, TextAlign::Right, theme::kTextDim});
}

void ToastCard(Context& c, eng::GameObject& layer, GuideMove& guide) {
  eng::GameObject& toast = c.ui.Node(layer, "Panel_Toast", {70, 380, 400, 60});  // under the loss warning
  c.ui.Fill(toast, theme::kPanel, 14);  // coloured by each toast
  guide.Txt_Toast = &c.ui.Label(toast, "Txt_Toast", {10, 0, 380, 60}, "", {theme::kBody, TextAlign::Center});
  toast.SetActive(false);
  guide.Panel_Toast = &toast;
}

}  // namespace

void BuildGuide(Context& c) {
  if (c.canvas == nullptr || c.canvas->FindChild("HUD") == nullptr) return;  // a scene without the run's interface
  eng::GameObject& object = c.scene.CreateObject("Guide");
  auto& guide = object.AddComponent<GuideMove>();
  guide.GM = c.run;
  guide.Player = c.ship;
  guide.Menu_Upgrade = c.scene.FindByName("Menu_Upgrade");
  guide.Menu_Stone = c.scene.FindByName("Menu_Stone");
  for (const char* panel : {"UI_Welcome", "UI_CatchUp", "UI_Settings", "UI_Language", "UI_Stats"})
    if (eng::GameObject* cover = c.scene.FindByName(panel)) guide.Covers.emplace_back(cover);
  Hud(c, guide);
  // Over the menu and the dialogs, yet no screen of its own: a layer without a face.
  eng::GameObject& layer = c.ui.Cover(*c.canvas, "Layer_Guide");
  HintCard(c, layer, object, guide);
  ToastCard(c, layer, guide);
  QuestTimerCaption(c);
  if (c.cloud) c.cloud->OnResult = [&guide](eng::LocalText text, bool done) { guide.Toast(std::move(text), done); };
}

}  // namespace scene
