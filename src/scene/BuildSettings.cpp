// The desktop's additions: the settings overlay (opened by the gear under the status panel or F1) and
// the keyboard shortcuts. Built after the menu and before the dialogs, so that the quest result, the
// exit dialog and the loading panel still come up above the overlay.
#include "scene/BuildParts.hpp"
#include "scene/PanelMark.hpp"
#include "scene/SettingsPanel.hpp"
#include "scene/Shortcuts.hpp"

namespace scene {

namespace {

using eng::TextAlign;
constexpr float kCardWidth = 460;
constexpr UiBox kCard{40, 80, kCardWidth, 830};
constexpr float kRowsTop = 76, kRowStep = 70, kRowHeight = 56;
constexpr float kLabelLeft = 24;
constexpr float kToggleLeft = 330, kToggleWidth = 106;

float Row(int index) {
  return kRowsTop + kRowStep * static_cast<float>(index);
}

eng::UiLabel& Caption(eng::UiButton& button) {
  return *button.gameObject().FindChild("Lbl_" + button.gameObject().name())->GetComponent<eng::UiLabel>();
}

eng::UiLabel& RowName(Context& c, eng::GameObject& card, std::string name, int row, std::string text,
                      float width = kToggleLeft - kLabelLeft - 8) {
  return c.ui.Label(card, std::move(name), {kLabelLeft, Row(row), width, kRowHeight}, std::move(text),
                    {theme::kBody, TextAlign::Left});
}

// A setting switched on and off by one button whose caption says which.
eng::UiLabel& Toggle(Context& c, eng::GameObject& card, eng::GameObject& target, int row, const char* name,
                     const char* text, const char* action) {
  RowName(c, card, std::string("Lbl_") + name, row, text);
  eng::UiButton& button =
      c.ui.Button(card, std::string("But_") + name, {kToggleLeft, Row(row) + 4, kToggleWidth, 48}, action,
                  target, "꺼짐", theme::kButton, theme::kSmall + 1);
  return Caption(button);
}

void Overlay(Context& c, eng::GameObject& target, SettingsPanel& panel) {
  eng::GameObject* root = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_Settings", kCard, root);
  panel.Panel = root;
  c.ui.Label(card, "Lbl_SettingsTitle", {0, 18, kCardWidth, 40}, "설정",
             {theme::kTitle, TextAlign::Center, theme::kText, true});

  RowName(c, card, "Lbl_Volume", 0, "소리 크기", 200);
  c.ui.Button(card, "But_VolumeDown", {238, Row(0) + 4, 56, 48}, "SettingsPanel.VolumeDown", target, "-",
              theme::kButton, theme::kTitle);
  panel.Txt_Volume = &c.ui.Label(card, "Txt_Volume", {296, Row(0), 84, kRowHeight}, "",
                                 {theme::kBody, TextAlign::Center, theme::kTextGold, true});
  c.ui.Button(card, "But_VolumeUp", {382, Row(0) + 4, 56, 48}, "SettingsPanel.VolumeUp", target, "+",
              theme::kButton, theme::kTitle);

  panel.Txt_MuteUnfocused = &Toggle(c, card, target, 1, "MuteUnfocused", "다른 창을 볼 때 음소거",
                                    "SettingsPanel.MuteUnfocusedOnOff");
  panel.Txt_Fullscreen =
      &Toggle(c, card, target, 2, "Fullscreen", "전체 화면 (F11)", "SettingsPanel.FullscreenOnOff");

  RowName(c, card, "Lbl_Scale", 3, "화면 크기", 130);
  constexpr const char* kScaleActions[] = {"SettingsPanel.Scale100", "SettingsPanel.Scale125",
                                           "SettingsPanel.Scale150"};
  for (size_t i = 0; i < kInterfaceScales.size(); ++i) {
    const std::string percent = std::to_string(kInterfaceScales[i]);
    eng::UiButton& button =
        c.ui.Button(card, "But_Scale" + percent, {166 + 92 * static_cast<float>(i), Row(3) + 4, 84, 48},
                    kScaleActions[i], target, percent + "%", theme::kButton, theme::kSmall + 1);
    panel.Img_Scales[i] = button.gameObject().GetComponent<eng::UiImage>();
  }

  panel.Txt_Flashes = &Toggle(c, card, target, 4, "Flashes", "깜빡임 줄이기", "SettingsPanel.FlashesOnOff");
  c.ui.Label(card, "Lbl_FlashesNote", {kLabelLeft, Row(4) + 38, kToggleLeft - kLabelLeft, 22},
             "유성우 경보 · 폭발과 타격 효과", {theme::kTiny, TextAlign::Left, theme::kTextDim});

  panel.Txt_FrameRate =
      &Toggle(c, card, target, 5, "FrameRate", "프레임 제한", "SettingsPanel.NextFrameRateLimit");
  c.ui.Label(card, "Lbl_FrameRateNote", {kLabelLeft, Row(5) + 38, kToggleLeft - kLabelLeft, 22},
             "초당 30 · 60 · 화면 주사율", {theme::kTiny, TextAlign::Left, theme::kTextDim});

  c.ui.Label(card, "Lbl_DataDir", {kLabelLeft, Row(7) + 8, kCardWidth - 2 * kLabelLeft, 28}, "데이터 폴더",
             {theme::kBody, TextAlign::Left});
  panel.Txt_DataDir =
      &c.ui.Label(card, "Txt_DataDir", {kLabelLeft, Row(7) + 38, kCardWidth - 2 * kLabelLeft, 24}, "",
                  {theme::kTiny, TextAlign::Left, theme::kTextDim});

  c.ui.Label(card, "Lbl_SettingsKeys", {0, 716, kCardWidth, 24}, "F1 설정 · F11 전체 화면 · Esc 나가기",
             {theme::kTiny, TextAlign::Center, theme::kTextDim});
  c.ui.Button(card, "But_SettingsClose", {kCardWidth / 2 - 100, 752, 200, 56}, "SettingsPanel.Close", target,
              "닫기");
}

}  // namespace

void BuildSettings(Context& c) {
  eng::GameObject& desktop = c.scene.CreateObject("Desktop");
  auto& panel = desktop.AddComponent<SettingsPanel>();
  desktop.AddComponent<Shortcuts>();
  eng::GameObject& hud = *c.canvas->FindChild("HUD");
  eng::UiButton& gear = c.ui.IconButton(hud, "But_Settings", {8, 138, 46, 46}, "SettingsPanel.Open", desktop, "ui_gear");
  // Floating texts rising at the left edge stop below the gear, as they do below the buttons of the HUD.
  gear.gameObject().GetComponent<eng::UiRect>()->keepsWorldTextsOut = true;
  Overlay(c, desktop, panel);
}

// Built last, above the title and the dialogs: objects built before keep their serials (and kept
// recordings their clicks).
void BuildLanguage(Context& c) {
  eng::GameObject& desktop = *c.scene.FindByName("Desktop");
  auto& panel = *desktop.GetComponent<SettingsPanel>();
  eng::GameObject& card = *panel.Panel->FindChild("UI_Settings_Card");
  // Each language by its own name, so that a player who cannot read the one shown finds theirs.
  RowName(c, card, "Lbl_Language", 8, "언어 · Language");
  // The back key closes the settings before it reaches the game (its exit dialog).
  auto& back = panel.Panel->AddComponent<eng::UiBackHandler>();
  back.action = "SettingsPanel.Close";
  back.target = &desktop;
  panel.Txt_Language = &Caption(c.ui.Button(card, "But_Language", {kToggleLeft - 20, Row(8) + 4, kToggleWidth + 20, 48},
                                            "SettingsPanel.NextLanguage", desktop, "", theme::kButton,
                                            theme::kSmall + 1));

  // Asked once, at a first start on a system set to another language than Korean.
  eng::GameObject* root = nullptr;
  eng::GameObject& ask = c.ui.Dialog(*c.canvas, "UI_Language", {70, 330, 400, 300}, root);
  panel.Panel_Language = root;
  root->AddComponent<eng::UiBackHandler>();  // answered by a choice only
  c.ui.Label(ask, "Lbl_LanguageAsk", {0, 24, 400, 80}, "언어를 고르세요\nChoose your language",
             {theme::kHeading, TextAlign::Center, theme::kText, true});
  c.ui.Button(ask, "But_ChooseKorean", {40, 130, 320, 60}, "SettingsPanel.ChooseKorean", desktop, "한국어");
  c.ui.Button(ask, "But_ChooseEnglish", {40, 210, 320, 60}, "SettingsPanel.ChooseEnglish", desktop, "English");

  // The cloud row (in the overlay's seventh row), built here for the same reason as the language's.
  panel.Txt_Cloud = &Toggle(c, card, desktop, 6, "Cloud", "클라우드 저장", "SettingsPanel.CloudOnOff");
  panel.Txt_CloudNote = &c.ui.Label(card, "Txt_CloudNote", {kLabelLeft, Row(6) + 38, kToggleLeft - kLabelLeft, 22},
                                    "", {theme::kTiny, TextAlign::Left, theme::kTextDim});
}

void BuildHintsSwitch(Context& c) {
  eng::GameObject& desktop = *c.scene.FindByName("Desktop");
  auto& panel = *desktop.GetComponent<SettingsPanel>();
  eng::GameObject& card = *panel.Panel->FindChild("UI_Settings_Card");
  // A tenth row: the card grows downwards, its keys line and close button below the row.
  const auto place = [](eng::GameObject& object, UiBox box) {
    object.GetComponent<eng::UiRect>()->SetBox({0, 0}, {box.x + box.w / 2, box.y + box.h / 2}, {box.w, box.h});
  };
  place(card, {kCard.x, 50, kCard.w, 880});
  place(*card.FindChild("Lbl_SettingsKeys"), {0, 768, kCardWidth, 24});
  place(*card.FindChild("But_SettingsClose"), {kCardWidth / 2 - 100, 804, 200, 56});
  panel.Txt_Hints = &Toggle(c, card, desktop, 9, "Hints", "처음 안내 힌트", "SettingsPanel.HintsOnOff");
  // The overlay and the language question come up over the title screen and the comic too.
  panel.Panel->SetAsLastSibling();
  panel.Panel_Language->SetAsLastSibling();
}

}  // namespace scene
