// The dialogs and full screens, in drawing order (later on top): the warp window, the quest offer and
// result, the intro comic, the title screen, the cloud load confirmation, the exit dialog and the
// loading panel (above everything, as it blocks every other input).
#include <array>

#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/Clips.hpp"
#include "scene/PanelMark.hpp"
#include "services/CloudSaving.hpp"
#include "ship/PlayerMove.hpp"

namespace scene {

namespace {

using eng::TextAlign;
// 40 + 460 leaves 40 on the right of the 540 units that the full-width labels span, so the cards
// stand centred.
constexpr float kCardWidth = 460, kCardLeft = 40;

// Two buttons side by side at the bottom of a card.
void Choice(Context& c, eng::GameObject& card, float top, const char* yesName, const char* yesCaption,
            const char* yesAction, eng::GameObject& yesTarget, const char* noName, const char* noCaption,
            const char* noAction, eng::GameObject& noTarget, core::Color yesFace = theme::kButtonGo) {
  // The left button covers 30 to 220 and the right one 240 to 430, which leaves margins of 30 on a
  // card 460 wide. Both positions assume that width. The actions are method names in strings, so
  // renaming a method means changing its string here too.
  c.ui.Button(card, yesName, {30, top, 190, 58}, yesAction, yesTarget, yesCaption, yesFace);
  c.ui.Button(card, noName, {kCardWidth - 220, top, 190, 58}, noAction, noTarget, noCaption, theme::kButton);
}

// The back key (Esc, a phone's back) answers the dialog with its way out, before it reaches the game.
void AnswerBack(eng::GameObject& dialog, const char* action, eng::GameObject& target) {
  auto& back = dialog.AddComponent<eng::UiBackHandler>();
  back.action = action;
  back.target = &target;
}

void Warp(Context& c) {
  PlayerMove& p = *c.ship;
  eng::GameObject* root = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_Warp", {kCardLeft, 250, kCardWidth, 380}, root);
  c.ui.Label(card, "Lbl_WarpTitle", {0, 18, kCardWidth, 40}, "워프",
             {theme::kTitle, TextAlign::Center, theme::kText, true});
  c.ui.Label(card, "Lbl_WarpHint", {20, 66, kCardWidth - 40, 28}, "이동할 거리를 입력하세요 (광년)",
             {theme::kBody, TextAlign::Center, theme::kTextDim});
  eng::GameObject& entry = c.ui.Node(card, "Txt_Warp", {60, 108, kCardWidth - 120, 60});
  c.ui.Fill(entry, {0, 0, 0, 0.55f}, 10);
  auto& field = entry.AddComponent<eng::UiTextField>();
  field.placeholder.assign(1, '0');  // not = "0": GCC 12 -O3 reports a false -Wrestrict overlap there
  field.decimalOnly = true;
  field.maxLength = 9;
  field.onChange = "PlayerMove.WarnWarp";
  field.target = c.player;
  p.Txt_Warp = &field;
  // Shown from the start: an empty entry is not a distance.
  eng::UiLabel& warn = c.ui.Label(card, "Txt_Warn", {20, 178, kCardWidth - 40, 52},
                                  "0 이상, 최대 거리 이하의 숫자를 입력하세요",
                                  {theme::kSmall, TextAlign::Center, theme::kTextWarn});
  p.Txt_Warn = &warn.gameObject();
  Choice(c, card, 290, "But_WarpAct", "워프!", "PlayerMove.WarpAct", *c.player, "But_WarpClose", "닫기",
         "PlayerMove.CloseWarp", *c.player);
  AnswerBack(*root, "PlayerMove.CloseWarp", *c.player);
  p.UI_Warp = root;
  c.run->UI_Warp = root;
}

// The quest dialogs stand below the ship, under a lighter dim: the planet of the quest, at the centre
// of the screen, stays in view.
constexpr UiBox kQuestCard{kCardLeft, 600, kCardWidth, 320};
// Takes the root that Dialog hands back, not the card: the dim is the root's own image, and it is
// used without a null check.
void ShowPlanetBehind(eng::GameObject& dialog) {
  dialog.GetComponent<eng::UiImage>()->color = {0, 0, 0, 0.4f};
}

void Quests(Context& c) {
  GMMove& run = *c.run;
  eng::GameObject* offer = nullptr;
  eng::GameObject& offerCard = c.ui.Dialog(*c.canvas, "UI_QuestBf", kQuestCard, offer);
  ShowPlanetBehind(*offer);
  c.ui.Label(offerCard, "Lbl_QuestTitle", {0, 18, kCardWidth, 40}, "★ 퀘스트 ★",
             {theme::kTitle, TextAlign::Center, theme::kTextGold, true});
  run.Txt_QuestInf = &c.ui.Label(offerCard, "Txt_QuestInf", {20, 72, kCardWidth - 40, 120}, "",
                                 {theme::kBody, TextAlign::Center});
  Choice(c, offerCard, 230, "But_QuestYes", "도전하기", "GMMove.DoMarse", *c.gm, "But_QuestNo", "다음에",
         "GMMove.QuestNo", *c.gm);
  AnswerBack(*offer, "GMMove.QuestNo", *c.gm);
  run.UI_QuestBf = offer;

  eng::GameObject* result = nullptr;
  eng::GameObject& resultCard = c.ui.Dialog(*c.canvas, "UI_QuestAf", kQuestCard, result);
  ShowPlanetBehind(*result);
  run.Txt_QuestEnd = &c.ui.Label(resultCard, "Txt_QuestEnd", {0, 18, kCardWidth, 44}, "",
                                 {theme::kTitle, TextAlign::Center, theme::kTextGold, true});
  run.Txt_QuestGet = &c.ui.Label(resultCard, "Txt_QuestGet", {20, 80, kCardWidth - 40, 110}, "",
                                 {theme::kBody + 1, TextAlign::Center});
  c.ui.Button(resultCard, "But_QuestEnd", {kCardWidth / 2 - 100, 230, 200, 58}, "GMMove.QuestEnd", *c.gm,
              "확인");
  AnswerBack(*result, "GMMove.QuestEnd", *c.gm);
  run.UI_QuestAf = result;
}

// Four panels of the story (the captions follow the pictures: calm Earth, the storm, the launch, out
// among the meteors), then the launch button.
void Comic(Context& c) {
  // A caption's index also picks its picture, ui_comic_0 to ui_comic_3, and its place in the grid,
  // so captions and pictures have to be reordered together.
  constexpr std::array<const char*, 4> kCaptions = {
      "서기 2187년,\n평화로운 지구.",
      "그때, 운석 폭풍이\n지구로 몰려온다!",
      "마지막 탐사선이 운석을\n막으러 지구를 떠난다.",
      "멀리 갈수록 운석은 강해진다.\n행성마다 거대 운석을 파괴하라!",
  };
  eng::GameObject& comic = c.ui.Cover(*c.canvas, "Cartoon");
  eng::UiImage& comicFill = c.ui.Fill(comic, {0.02f, 0.03f, 0.08f, 1}, 0);
  // This is a plain cover rather than a Dialog, so click blocking and the PanelMark are set by
  // hand. Without the blocking, touches on the comic could reach the controls beneath.
  comicFill.blocksClicks = true;
  comicFill.opaque = true;
  comic.AddComponent<PanelMark>();
  c.ui.Label(comic, "Lbl_ComicTitle", {0, 24, 540, 44}, "프롤로그",
             {theme::kTitle + 4, TextAlign::Center, theme::kText, true});
  for (size_t i = 0; i < kCaptions.size(); ++i) {
    // Two columns, with the integer division giving the row: i = 3 lands at x = 20 + 255 = 275 and
    // y = 86 + 370 = 456. Its caption ends at 456 + 286 + 56 = 798, above the launch button at
    // 860. A third row would run into that button.
    float x = 20 + static_cast<float>(i % 2) * 255;
    float y = 86 + static_cast<float>(i / 2) * 370;
    std::string n = std::to_string(i);
    eng::GameObject& frame = c.ui.Node(comic, "Img_Comic_" + n, {x, y, 245, 280});
    c.ui.Image(frame, "ui_comic_" + n);
    c.ui.Label(comic, "Lbl_Comic_" + n, {x, y + 286, 245, 56}, kCaptions[i],
               {theme::kSmall, TextAlign::Center, theme::kText});
  }
  c.ui.Button(comic, "But_CartoonStart", {140, 860, 260, 66}, "GMMove.CartoonStart", *c.gm, "출격하기!",
              theme::kButtonGo, theme::kHeading + 2);
  c.run->Cartoon = &comic;
}

// The title: the art over the whole screen; a touch anywhere starts.
void Title(Context& c) {
  eng::GameObject& title = c.ui.Cover(*c.canvas, "MainImage");
  eng::UiImage& art = c.ui.Image(title, "ui_title");
  art.blocksClicks = true;
  art.opaque = true;
  title.AddComponent<PanelMark>();
  auto& start = title.AddComponent<eng::UiButton>();
  start.action = "GMMove.MainStart";
  start.target = c.gm;
  // Over the Earth and its clouds: large, white with a dark rim, on a dim band, gently pulsing; it says
  // how the player points (a finger or a mouse).
  const eng::Os* os = c.scene.services().os;
  const bool touch = os != nullptr && os->PointsByTouch();
  eng::UiLabel& tap = c.ui.Label(title, "Lbl_TapToStart", {50, 818, 440, 60},
                                 touch ? "화면을 터치하여 시작" : "화면을 클릭하여 시작",
                                 {theme::kHeading + 8, TextAlign::Center, {1, 1, 1, 1}, true});
  tap.outlined = true;
  tap.backing = {0.02f, 0.04f, 0.12f, 0.55f};
  eng::AnimClip pulse;
  pulse.duration = 1.6f;
  pulse.loop = true;
  pulse.alpha = Curve({{0, 1}, {0.8f, 0.6f}, {1.6f, 1}});
  AddAnimator(tap.gameObject(), "Pulse", pulse);
  c.run->MainImage = &title;
}

void CloudDialogs(Context& c) {
  CloudSaving& cloud = *c.cloud;
  eng::GameObject* confirm = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_CloudLoad", {kCardLeft, 330, kCardWidth, 280}, confirm);
  c.ui.Label(card, "Lbl_CloudLoad", {20, 30, kCardWidth - 40, 120},
             "클라우드에 저장된 게임을\n불러올까요?\n지금 진행 상황은 덮어씌워집니다.",
             {theme::kBody, TextAlign::Center});
  Choice(c, card, 190, "But_CloudYes", "불러오기", "CloudSaving.LoadFromCloud", *c.cloudObject, "But_CloudNo",
         "취소", "CloudSaving.CancleLoad", *c.cloudObject);
  AnswerBack(*confirm, "CloudSaving.CancleLoad", *c.cloudObject);
  cloud.UI_CloudLoad = confirm;
}

void Exit(Context& c) {
  eng::GameObject* root = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_Exit", {kCardLeft, 340, kCardWidth, 260}, root);
  c.ui.Label(card, "Lbl_Exit", {20, 30, kCardWidth - 40, 100},
             "게임을 종료할까요?\n진행 상황은 클라우드에 저장됩니다.", {theme::kBody, TextAlign::Center});
  Choice(c, card, 170, "But_ExitYes", "종료", "GMMove.ExitYes", *c.gm, "But_ExitNo", "계속하기",
         "GMMove.ExitNo", *c.gm, theme::kButtonStop);
  AnswerBack(*root, "GMMove.ExitNo", *c.gm);
  c.run->UI_Exit = root;
}

// Narrower than the other cards: 110 + 320 + 110 = 540 keeps it centred. The root goes to
// CloudSaving, which also receives the cancel action.
void Loading(Context& c) {
  eng::GameObject* root = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "Loading", {110, 390, 320, 180}, root);
  c.ui.Label(card, "Lbl_Loading", {0, 24, 320, 60}, "클라우드와 통신 중...",
             {theme::kBody, TextAlign::Center, theme::kText, true});
  c.ui.Button(card, "But_Cancling", {80, 104, 160, 52}, "CloudSaving.Cancling", *c.cloudObject, "취소",
              theme::kButtonStop);
  c.cloud->Loading = root;
}

}  // namespace

void BuildDialogs(Context& c) {
  Warp(c);
  Quests(c);
  Comic(c);
  Title(c);
  CloudDialogs(c);
  Exit(c);
  Loading(c);
  c.cloud->Holder = c.run;
  c.cloud->OnLoaded = [ship = eng::Ref<PlayerMove>(c.ship)] {
    if (PlayerMove* loaded = ship.Get()) {
      loaded->AddonShopSet();
      loaded->SuperSet();
    }
  };
}

}  // namespace scene
