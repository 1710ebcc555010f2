// The catch-up of time away and the welcome-back card. Built last: objects built before keep their
// serials (and kept recordings their clicks). The behaviour sits on the "Desktop" object.
#include "scene/AwayPanel.hpp"
#include "scene/BuildParts.hpp"
#include "scene/PanelMark.hpp"

namespace scene {

using eng::TextAlign;

void BuildAway(Context& c) {
  eng::GameObject& desktop = *c.scene.FindByName("Desktop");
  auto& away = desktop.AddComponent<AwayPanel>();

  // While it plays: a modal panel over everything, so that no click reaches the run.
  eng::GameObject* progress = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_CatchUp", {60, 330, 420, 300}, progress);
  away.Panel_CatchUp = progress;
  away.Txt_CatchUp = &c.ui.Label(card, "Txt_CatchUp", {20, 24, 380, 130}, "", {theme::kBody, TextAlign::Center});
  eng::GameObject& track = c.ui.Node(card, "Img_CatchUpTrack", {30, 168, 360, 20});
  c.ui.Fill(track, theme::kCard, 10);
  eng::GameObject& bar = c.ui.Cover(track, "Img_CatchUpBar");
  eng::UiImage& fill = c.ui.Fill(bar, theme::kTextGold, 10);
  fill.fillMethod = eng::FillMethod::Horizontal;
  fill.fillAmount = 0;
  away.Img_CatchUpBar = &fill;
  c.ui.Button(card, "But_CatchUpSkip", {120, 216, 180, 56}, "AwayPanel.Skip", desktop, "건너뛰기",
              theme::kButtonStop);

  // When it has ended: what the time away brought.
  eng::GameObject* welcome = nullptr;
  eng::GameObject& note = c.ui.Dialog(*c.canvas, "UI_Welcome", {40, 230, 460, 500}, welcome);
  away.Panel_Welcome = welcome;
  c.ui.Label(note, "Lbl_Welcome", {20, 22, 420, 40}, "다시 오신 것을 환영합니다!",
             {theme::kHeading, TextAlign::Center, theme::kTextGold, true});
  away.Txt_Welcome = &c.ui.Label(note, "Txt_Welcome", {20, 76, 420, 110}, "", {theme::kBody, TextAlign::Center});
  away.Txt_WelcomeGains =
      &c.ui.Label(note, "Txt_WelcomeGains", {16, 188, 428, 212}, "", {theme::kSmall + 1, TextAlign::Center});
  c.ui.Button(note, "But_WelcomeClose", {150, 414, 160, 60}, "AwayPanel.Close", desktop, "확인", theme::kButtonGo);
}

}  // namespace scene
