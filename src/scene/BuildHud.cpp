// The canvas and what is always on screen during a run: distance, money and kills at the top left,
// the service buttons at the top right, the booster and the star-shower warning, the skills and warps
// at the bottom left, the menu in the middle and the movement column at the bottom right.
#include "platform/Animator.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/Clips.hpp"
#include "scene/PanelMark.hpp"
#include "services/CloudSaving.hpp"
#include "services/SoundMove.hpp"
#include "ship/PlayerMove.hpp"

namespace scene {

namespace {

using eng::TextAlign;
constexpr float kIcon = 46, kIconGap = 8, kIconsLeft = 372;
constexpr float kSkill = 70, kSkillsTop = 856;
constexpr float kMove = 76, kMoveLeft = 452;

// Floating texts rise towards the top of the screen: they stop below what stands there.
void KeepTextsOut(eng::GameObject& object) {
  if (auto* rect = object.GetComponent<eng::UiRect>()) rect->keepsWorldTextsOut = true;
}

void TopLeft(Context& c, eng::GameObject& hud) {
  eng::GameObject& back = c.ui.Node(hud, "HudStatus", {8, 8, 350, 124});
  c.ui.Fill(back, {0, 0, 0, 0.35f}, 14);
  KeepTextsOut(back);
  c.run->Txt_LightYear = &c.ui.Label(back, "Txt_LightYear", {12, 6, 330, 30}, {"- 지구로 부터 : {0}광년", {"0.00"}},
                                     {theme::kBody, TextAlign::Left, theme::kText, true});
  c.ship->Txt_Money = &c.ui.Label(back, "Txt_Money", {12, 38, 330, 28}, {"- 자금 : {0}원", {"0"}},
                                  {theme::kBody, TextAlign::Left, theme::kTextGold});
  c.ship->Txt_KillStone = &c.ui.Label(back, "Txt_KillStone", {12, 68, 330, 24}, {"파괴한 운석 : {0}개", {"0"}},
                                      {theme::kSmall, TextAlign::Left, theme::kTextDim});
  // The quest marker: the planet of the quest window the ship is in (a plain stop sign elsewhere).
  eng::GameObject& marker = c.ui.Node(back, "Img_MovQt", {308, 34, 34, 34});
  c.run->Img_MovQt = &c.ui.Image(marker, "ui_stop_0", {1, 1, 1, 0.8f});
}

void TopRight(Context& c, eng::GameObject& hud) {
  struct Icon {
    const char* name;
    const char* sprite;
    const char* action;
    eng::GameObject* target;
  };
  const Icon icons[] = {
      {"But_Save", "ui_save", "CloudSaving.SaveToCloud", c.cloudObject},
      {"But_Load", "ui_load", "CloudSaving.BeforeLoad", c.cloudObject},
      {"But_Sound", "ui_sound", "SoundMove.SoundOnOff", c.soundObject},
      {"But_LeaderBoard", "ui_leaderboard", "GMMove.ShowLeaderBoard", c.gm},
      {"But_Achievements", "ui_achievement", "GMMove.ShowAchievements", c.gm},
      {"FBSharingButton", "ui_share", "GMMove.FaceBookSharing", c.gm},
  };
  for (size_t i = 0; i < std::size(icons); ++i) {
    const Icon& icon = icons[i];
    // The speaker stands last in the lower row, over its label; the share button takes its place.
    const size_t place = std::string_view(icon.name) == "But_Sound" ? 5 : std::string_view(icon.name) == "FBSharingButton" ? 2 : i;
    float x = kIconsLeft + static_cast<float>(place % 3) * (kIcon + kIconGap);
    float y = 10 + static_cast<float>(place / 3) * (kIcon + kIconGap);
    eng::UiButton& button =
        c.ui.IconButton(hud, icon.name, {x, y, kIcon, kIcon}, icon.action, *icon.target, icon.sprite);
    KeepTextsOut(button.gameObject());
    if (i < 2) c.run->Buttons.emplace_back(&button);  // no cloud operation during a fight or the warp window
    if (std::string_view(icon.name) == "FBSharingButton") c.run->FBSharingButton = &button;
  }
  eng::UiLabel& soundText = c.ui.Label(hud, "Txt_Sound", {kIconsLeft, 112, 154, 20}, "소리 On",
                                       {theme::kTiny, TextAlign::Right, theme::kTextDim});
  KeepTextsOut(soundText.gameObject());
  c.sound->ButtonText = &soundText;

  eng::GameObject& booster = c.ui.Node(hud, "UI_BurnTime", {kIconsLeft, 138, 154, 40});
  c.ui.Fill(booster, {0.55f, 0.35f, 0.05f, 0.85f}, 12);
  KeepTextsOut(booster);
  booster.AddComponent<PanelMark>();
  c.ui.Label(booster, "Lbl_Booster", {10, 0, 80, 40}, "부스터 ×3",
             {theme::kSmall, TextAlign::Left, theme::kTextGold, true});
  c.ship->Txt_BurnTime = &c.ui.Label(booster, "Txt_BurnTime", {88, 0, 56, 40}, {"{0}초", {"120"}},
                                     {theme::kBody, TextAlign::Right, theme::kText, true});
  booster.SetActive(false);
  c.ship->UI_BurnTime = &booster;
}

// The star-shower warning: invisible until "Warn_Warn" blinks it for the three seconds before the shower.
void ShowerWarning(Context& c, eng::GameObject& hud) {
  eng::UiLabel& warn = c.ui.Label(hud, "Lbl_StarWarning", {40, 210, 460, 56}, "! 유성우 경보 !",
                                  {theme::kTitle + 6, TextAlign::Center, theme::kTextWarn, true});
  eng::Animator& animator = AddAnimator(warn.gameObject(), "Idle", Hold(0));
  eng::AnimClip blink = OneShot(3, {}, "Idle");
  blink.alpha = Curve({{0, 0},
                       {0.25f, 1},
                       {0.5f, 0.2f},
                       {0.75f, 1},
                       {1, 0.2f},
                       {1.25f, 1},
                       {1.5f, 0.2f},
                       {1.75f, 1},
                       {2, 0.2f},
                       {2.25f, 1},
                       {2.5f, 0.2f},
                       {2.75f, 1},
                       {3, 0}});
  animator.states["Warn_Warn"] = blink;
  c.run->StarAni = &animator;
}

// A skill button: its picture fills radially as the skill recharges; a caption below; a "+" badge that
// the booster add-on (O or P) shows once owned.
eng::UiImage& Skill(Context& c, eng::GameObject& hud, float x, const char* name, const char* sprite,
                    const char* action, eng::GameObject& target, const char* caption,
                    eng::Ref<eng::GameObject>* badge) {
  eng::UiButton& button = c.ui.IconButton(hud, name, {x, kSkillsTop, kSkill, kSkill}, action, target, sprite);
  auto* image = button.gameObject().GetComponent<eng::UiImage>();
  image->fillMethod = eng::FillMethod::Radial360;
  // The caption hangs below its button, so it shows and hides with it.
  c.ui.Label(button.gameObject(), std::string("Lbl_") + name, {-8, kSkill + 2, kSkill + 16, 20}, caption,
             {theme::kTiny, TextAlign::Center, theme::kTextDim});
  if (badge != nullptr) {
    eng::GameObject& mark =
        c.ui.Node(button.gameObject(), std::string(name) + "_Plus", {kSkill - 22, -4, 26, 26});
    c.ui.Fill(mark, {0.95f, 0.7f, 0.15f, 1}, 13);
    c.ui.Label(mark, std::string("Lbl_") + name + "_Plus", {0, 0, 26, 26}, "+",
               {theme::kBody, TextAlign::Center, theme::kText, true});
    mark.SetActive(false);
    *badge = &mark;
  }
  return *image;
}

}  // namespace

void BuildSkillTimers(Context& c) {
  const auto timer = [&](const char* button) -> eng::UiLabel* {
    eng::GameObject* skill = c.scene.FindByName(button);
    if (skill == nullptr) return nullptr;
    eng::UiLabel& left = c.ui.Label(*skill, std::string("Lbl_") + button + "_Left", {0, 0, kSkill, kSkill}, "",
                                    {theme::kHeading, TextAlign::Center, {1, 1, 1, 1}, true});
    left.outlined = true;
    return &left;
  };
  c.ship->BigBang_Left = timer("But_BigBang");
  c.ship->Barrier_Left = timer("But_Barrier");
  // The quest marker says what it is: the planet whose quest window the ship is in, a stop sign elsewhere.
  if (eng::GameObject* status = c.scene.FindByName("HudStatus"))
    c.ui.Label(*status, "Lbl_MovQt", {282, 70, 86, 22}, "퀘스트",
               {theme::kTiny, TextAlign::Center, theme::kTextDim});
}

namespace {

void BottomLeft(Context& c, eng::GameObject& hud) {
  c.ship->BigBang_Img = &Skill(c, hud, 12, "But_BigBang", "ui_bigbang", "PlayerMove.BigBangAct", *c.player,
                               "빅뱅", &c.ship->Addon(ship::addon::O).Object);
  c.ship->Barrier_Img = &Skill(c, hud, 90, "But_Barrier", "ui_barrier", "PlayerMove.BarrierAct", *c.player,
                               "배리어", &c.ship->Addon(ship::addon::P).Object);
  eng::UiImage& gauge =
      Skill(c, hud, 168, "But_WarpEarth", "ui_warp_earth", "GMMove.WarpEarth", *c.gm, "지구 귀환", nullptr);
  c.run->EarthWarp = &gauge;
  c.run->Buttons.emplace_back(gauge.gameObject().GetComponent<eng::UiButton>());
  eng::UiImage& warp =
      Skill(c, hud, 246, "Skill_Warp", "ui_warp", "PlayerMove.OpenWarp", *c.player, "워프", nullptr);
  warp.fillMethod = eng::FillMethod::None;
  c.run->Buttons.emplace_back(warp.gameObject().GetComponent<eng::UiButton>());
  warp.gameObject().SetActive(false);  // shown once super E is owned
  c.ship->Skill_Warp = &warp.gameObject();
}

void Menu(Context& c, eng::GameObject& hud) {
  eng::UiButton& menu =
      c.ui.Button(hud, "But_Menu", {330, 866, 110, 60}, "PlayerMove.ShopOpen", *c.player, "메뉴");
  c.run->Buttons.emplace_back(&menu);
}

void Movement(Context& c, eng::GameObject& hud) {
  GMMove& run = *c.run;
  run.Img_MovUp = {eng::InternSprite("ui_move_up_0"), eng::InternSprite("ui_move_up_1")};
  run.Img_MovDw = {eng::InternSprite("ui_move_down_0"), eng::InternSprite("ui_move_down_1")};
  for (int i = 0; i < 6; ++i) run.Img_MovSp.push_back(eng::InternSprite("ui_stop_" + std::to_string(i)));

  auto column = [&](const char* name, float top, const char* action, const char* sprite) -> eng::UiImage& {
    eng::UiButton& button = c.ui.IconButton(hud, name, {kMoveLeft, top, kMove, kMove}, action, *c.gm, sprite);
    run.Buttons.emplace_back(&button);
    return *button.gameObject().GetComponent<eng::UiImage>();
  };
  run.But_MovUp = &column("But_MovUp", 680, "GMMove.MoveUp", "ui_move_up_0");
  eng::UiImage& stop = column("But_MovSp", 764, "GMMove.MoveStop", "ui_stop_0");
  stop.fillMethod = eng::FillMethod::Radial360;
  run.But_MovSp = &stop;
  run.But_MovDw = &column("But_MovDw", 848, "GMMove.MoveDown", "ui_move_down_0");

  // The quest's cooldown beside the stop button.
  eng::UiLabel& timer = c.ui.Label(hud, "Txt_QuestTime", {kMoveLeft - 68, 790, 62, 26}, "000",
                                   {theme::kBody, TextAlign::Center, theme::kTextGold, true});
  timer.gameObject().SetActive(false);
  run.Txt_QuestTime = &timer;
}

}  // namespace

void BuildHud(Context& c) {
  eng::GameObject& canvas = c.scene.CreateObject("Canvas");
  canvas.AddComponent<eng::UiCanvas>();
  c.canvas = &canvas;
  eng::GameObject& hud = c.ui.Cover(canvas, "HUD");
  TopLeft(c, hud);
  TopRight(c, hud);
  ShowerWarning(c, hud);
  BottomLeft(c, hud);
  Menu(c, hud);
  Movement(c, hud);
}

}  // namespace scene
