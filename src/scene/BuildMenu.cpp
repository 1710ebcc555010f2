// The menu (the shop panel): money and power stones, five tabs (upgrades in three pages, rock
// breaking, booster, help, super upgrades) and the close button.
#include <array>
#include <optional>
#include <string>

#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/Clips.hpp"
#include "scene/PanelMark.hpp"
#include "scene/ShopPager.hpp"
#include "scene/UpgradeNames.hpp"
#include "ship/PlayerMove.hpp"

namespace scene {

namespace {

using eng::TextAlign;
// Ends 10 short of the 520 by 940 panel on the right and at the bottom (10 + 500 = 510, 170 + 760
// = 930). The top at 170 clears the tab buttons, which end at 118 + 46 = 164.
constexpr UiBox kContent{10, 170, 500, 760};  // the tabs' area inside the menu panel
// Rows stand 6 apart. Six of them take 5 * 116 + 110 = 690, which fits the 700 high page; a taller
// row or a seventh one would run into the page buttons at 706.
constexpr float kRowHeight = 110, kRowStep = 116;
constexpr int kRowsPerPage = 6;

// Indexed by the super letter's index, so the order here must follow it. An added super without a
// name still compiles and leaves a null pointer in its place.
constexpr std::array<const char*, ship::kSuperCount> kSuperNames = {
    "관통력 A (기본·보조·후방·측방)",
    "관통력 B (미사일·위성·로봇)",
    "관통력 C (기폭·EMP·샷건·빅뱅)",
    "관통력 D (레이저)",
    "워프 거리",
};

// Appends the new tab to the Menus of StoneMove, so the order of the calls gives each tab its
// index. The tab is left active; BuildMenu hides the ones after the first.
eng::GameObject& Tab(Context& c, eng::GameObject& panel, const char* name) {
  eng::GameObject& tab = c.ui.Node(panel, name, kContent);
  tab.AddComponent<PanelMark>();
  c.stones->Menus.emplace_back(&tab);
  return tab;
}

eng::UiLabel& Heading(Context& c, eng::GameObject& tab, std::string name, std::string text) {
  return c.ui.Label(tab, std::move(name), {0, 0, kContent.w, 36}, std::move(text),
                    {theme::kHeading, TextAlign::Center, theme::kText, true});
}

// One upgrade row (shop row 0 is the basic weapon, then the add-ons): name, level and stats on the
// left, the cost in the middle, single and ×100 on the right.
void UpgradeRow(Context& c, eng::GameObject& page, int row, int shopRow) {
  // The row's position on its page and its shop row differ from the second page on: shop row 7 is
  // row 1 there, so its card stands at y = 116 while its name is still looked up under 7.
  PlayerMove& p = *c.ship;
  const std::optional<ship::AddonLetter> addon = ship::AddonOnShopRow(shopRow);
  // Empty for the basic weapon, whose labels are then plain "Txt_Level", "Txt_About" and
  // "Txt_LevelCost", while its card and buttons carry "Basic" instead.
  const std::string letter = addon ? addon->Name() : "";
  // Buttons find their method by this text, so it must match a name that PlayerMove answers to.
  // The ×100 button adds "100" to it: "PlayerMove.BasicUp" becomes "PlayerMove.BasicUp100".
  const std::string action = "PlayerMove." + (addon ? addon->UpAction() : std::string("BasicUp"));
  const std::string part = addon ? letter : std::string("Basic");
  eng::GameObject& card =
      c.ui.Node(page, "Row_" + part, {0, static_cast<float>(row) * kRowStep, kContent.w, kRowHeight});
  c.ui.Fill(card, theme::kCard, 12);
  c.ui.Label(card, "Lbl_Name_" + part, {12, 6, 214, 26}, kUpgradeNames[static_cast<size_t>(shopRow)],
             {17, TextAlign::Left, theme::kText, true});
  // Level, stats and cost start empty. Their text comes later, through the references stored at
  // the end of this function.
  eng::UiLabel& level = c.ui.Label(card, "Txt_Level" + letter, {12, 32, 214, 22}, "",
                                   {theme::kSmall, TextAlign::Left, theme::kTextDim});
  eng::UiLabel& about =
      c.ui.Label(card, "Txt_About" + letter, {12, 54, 214, 50}, "", {theme::kSmall, TextAlign::Left});
  eng::UiLabel& cost = c.ui.Label(card, "Txt_LevelCost" + letter, {222, 6, 176, 48}, "",
                                  {theme::kTiny, TextAlign::Center, theme::kTextGold});
  // Single and ×100 a fingertip apart (44 points on a phone): the single one tall on the right, ×100
  // under the cost.
  eng::UiButton& up = c.ui.Button(card, "But_Up_" + part, {404, 8, 88, 94}, action, *c.player, "강화",
                                  theme::kButton, theme::kSmall);
  eng::UiButton& up100 = c.ui.Button(card, "But_Up100_" + part, {236, 58, 148, 44}, action + "100", *c.player,
                                     "×100", theme::kButton, theme::kTiny);
  // An add-on keeps its widgets in its own slot, taken by reference so that the ship itself is
  // changed; the basic weapon has no slot and uses the fields of PlayerMove directly.
  if (addon) {
    AddonSlot& slot = p.Addon(*addon);
    slot.But_Up = &up;
    slot.But_Up100 = &up100;
    slot.Txt_Level = &level;
    slot.Txt_About = &about;
    slot.Txt_LevelCost = &cost;
  } else {
    p.But_BasicUp = &up;
    p.But_BasicUp100 = &up100;
    p.Txt_Level = &level;
    p.Txt_About = &about;
    p.Txt_LevelCost = &cost;
  }
}

// Cuts the list of names into pages of six and hands them to the pager on the tab. With 17 names
// the pages would hold 6, 6 and 5 rows, the last one cut short by the std::min below.
void Upgrades(Context& c, eng::GameObject& panel) {
  eng::GameObject& tab = Tab(c, panel, "Menu_Upgrade");
  auto& pager = tab.AddComponent<ShopPager>();
  const int rows = static_cast<int>(kUpgradeNames.size());
  for (int first = 0, number = 1; first < rows; first += kRowsPerPage, ++number) {
    eng::GameObject& page = c.ui.Node(tab, "Page_" + std::to_string(number), {0, 0, kContent.w, 700});
    for (int index = first; index < std::min(rows, first + kRowsPerPage); ++index)
      UpgradeRow(c, page, index - first, index);
    // Pages are added in reading order, so page "Page_1" is index 0 for the pager.
    pager.Pages.emplace_back(&page);
  }
  // The target is the tab, since that is the object carrying the ShopPager.
  pager.PrevButton = &c.ui.Button(tab, "But_PagePrev", {0, 706, 130, 48}, "ShopPager.Prev", tab, "<  이전",
                                  theme::kButton, theme::kSmall);
  pager.PageText = &c.ui.Label(tab, "Lbl_Page", {140, 706, 220, 48}, "",
                               {theme::kBody, TextAlign::Center, theme::kTextDim, true});
  pager.NextButton = &c.ui.Button(tab, "But_PageNext", {370, 706, 130, 48}, "ShopPager.Next", tab, "다음  >",
                                  theme::kButton, theme::kSmall);
  // Comes after the pages, both buttons and the page text are set, so the pager has its references
  // when it first shows a page.
  pager.Show(0);
}

// Builds the rock, the hammer and the summary of breaking many at once. The two buttons that start
// a break are added to the caller's locked list, which already holds the close button and the
// tabs.
void Rocks(Context& c, eng::GameObject& panel, std::vector<eng::Ref<eng::UiButton>>& locked) {
  StoneMove& s = *c.stones;
  eng::GameObject& tab = Tab(c, panel, "Menu_Stone");
  Heading(c, tab, "Lbl_StoneTitle", "암석 깨기");
  for (int i = 0; i < 5; ++i) s.Stones.push_back(eng::InternSprite("stone_" + std::to_string(i)));
  eng::GameObject& rock = c.ui.Node(tab, "Img_Stone", {140, 60, 200, 200});
  s.Stone = &c.ui.Image(rock, "stone_0");

  // The hammer swings over the rock; the swing's end gives the blow's reward.
  eng::GameObject& hammer = c.ui.Node(tab, "Hammer", {300, 40, 120, 120});
  c.ui.Image(hammer, "hammer");
  // The idle state holds the hammer visible; the star-shower warning holds 0 here to stay unseen.
  eng::Animator& swing = AddAnimator(hammer, "Idle", Hold(1));
  // The three curves below share this length of 0.6 seconds and end at 0, so the hammer is back in
  // its resting pose when the clip returns to "Idle".
  eng::AnimClip hit = OneShot(0.6f, "StoneMove.EndHammer", "Idle");
  // Drawn turning about its centre, so the blow also moves it down onto the rock's edge.
  hit.rotation = Curve({{0, 0}, {0.25f, -35}, {0.4f, 40}, {0.6f, 0}});
  // At 0.4 seconds the hammer's centre has gone from (360, 100) to (314, 134), inside the rock's
  // right edge at 340. Moving the rock or the hammer means adjusting these offsets too.
  hit.offsetX = Curve({{0, 0}, {0.25f, 12}, {0.4f, -46}, {0.6f, 0}});
  hit.offsetY = Curve({{0, 0}, {0.25f, -14}, {0.4f, 34}, {0.6f, 0}});
  swing.states["Hammering"] = hit;
  // The animator sits on the hammer but EndHammer belongs to StoneMove, so the event has to be
  // sent to that object.
  swing.eventTarget = c.stonesObject;
  s.Hammer = &hammer;
  // Touching the rock or the hammer strikes.
  eng::GameObject& strike = c.ui.Node(tab, "But_Hammer", {130, 40, 300, 230});
  // A bare button without a picture, laid over both: its box spans 130 to 430 across and 40 to 270
  // down, around the rock (140 to 340, 60 to 260) and the hammer (300 to 420, 40 to 160).
  auto& strikeButton = strike.AddComponent<eng::UiButton>();
  strikeButton.action = "StoneMove.StartHammer";
  strikeButton.target = c.stonesObject;
  locked.emplace_back(&strikeButton);

  s.Txt_Result = &c.ui.Label(tab, "Txt_Result", {0, 272, kContent.w, 56}, "암석을 까려면 망치를 클릭!!",
                             {theme::kBody, TextAlign::Center, theme::kText, true});
  s.Txt_StoneNum = &c.ui.Label(tab, "Txt_StoneNum", {0, 330, kContent.w, 28}, {"남은 암석 : {0}개", {"0"}},
                               {theme::kSmall, TextAlign::Center, theme::kTextDim});
  locked.emplace_back(&c.ui.Button(tab, "But_OneShot", {80, 376, 340, 58}, "StoneMove.ShowRewardedAd",
                                   *c.stonesObject, "한 번에 깨기 (최대 1,000개)", theme::kButtonGo,
                                   theme::kBody));
  // Plain text, not computed from the draw: a change of the odds must be copied here by hand. The
  // five shares add up to 100%.
  c.ui.Label(tab, "Lbl_StoneOdds", {0, 452, kContent.w, 110},
             "보상 확률\n돌맹이 40% · 철광석 20% · 파워스톤 20%\n금 15% · 다이아 5%\n파괴한 운석이 많을수록 "
             "보상이 커집니다.",
             {theme::kSmall, TextAlign::Center, theme::kTextDim});

  // Created last in the tab so that it comes up above the rest. It covers 150 to 450 down, which
  // leaves the upper part of the strike area uncovered; hence the locking of that button.
  eng::GameObject& summary = c.ui.Node(tab, "UI_OneShot", {30, 150, 440, 300});
  c.ui.Image(summary, "ui_panel", theme::kPanel);
  summary.AddComponent<PanelMark>();
  c.ui.Label(summary, "Lbl_OneShotTitle", {0, 16, 440, 34}, "한 번에 깨기 결과",
             {theme::kHeading, TextAlign::Center, theme::kText, true});
  s.Txt_Get = &c.ui.Label(summary, "Txt_Get", {20, 64, 400, 120}, "",
                          {theme::kBody, TextAlign::Center, theme::kTextGold});
  // Deliberately left out of the locked list: it has to work while the summary is open.
  c.ui.Button(summary, "But_OKOneShot", {140, 214, 160, 56}, "StoneMove.OKOneShot", *c.stonesObject, "확인");
  summary.SetActive(false);
  s.UI_OneShot = &summary;
}

void Booster(Context& c, eng::GameObject& panel) {
  eng::GameObject& tab = Tab(c, panel, "Menu_Booster");
  Heading(c, tab, "Lbl_BoosterTitle", "부스터");
  // The 120 seconds and the tripling are written out here, and again in the HUD's booster labels;
  // keep them in step.
  c.ui.Label(tab, "Lbl_BoosterText", {0, 60, kContent.w, 170},
             "부스터를 켜면 120초 동안\n운석을 파괴할 때 받는 자금이 3배가 됩니다.\n\n부스터가 켜진 동안에는 "
             "운석에 부딪혀도\n자금을 잃지 않습니다.",
             {theme::kBody, TextAlign::Center, theme::kText});
  // Goes to GMMove on the GM object. The button for breaking many rocks names a ShowRewardedAd
  // too, but that one is StoneMove's.
  c.ui.Button(tab, "But_Booster", {80, 260, 340, 64}, "GMMove.ShowRewardedAd", *c.gm, "부스터 받기 (120초)",
              theme::kButtonGo);
}

void Help(Context& c, eng::GameObject& panel) {
  eng::GameObject& tab = Tab(c, panel, "Menu_Help");
  Heading(c, tab, "Lbl_HelpTitle", "도움말");
  c.ui.Label(tab, "Lbl_HelpText", {8, 52, kContent.w - 16, 366},
             "우주선은 화면 가운데에서 터치한 곳을 향해\n"
             "스스로 운석을 쏩니다.\n\n"
             "▣ 이동: 위·아래 버튼으로 지구에서 멀어지거나\n"
             "   돌아옵니다. 한 번 더 누르면 빠르게 갑니다.\n"
             "▣ 멀리 갈수록 강한 운석이 나오고 보상도 커집니다.\n"
             "   우주선에 부딪힌 운석과 별은 자금을 빼앗습니다.\n"
             "▣ 강화: 자금으로 기본 무기와 보조 무기 16종을,\n"
             "   파워스톤과 자금으로 슈퍼 강화를 올리세요.\n"
             "▣ 퀘스트: 달·화성·목성·토성·천왕성 근처에서\n"
             "   정지하면 거대 운석 퀘스트가 열립니다.\n"
             "▣ 암석을 깨면 자금이나 파워스톤이 나옵니다.\n"
             "▣ 빅뱅은 모든 운석에 피해를 주고, 배리어는\n"
             "   부딪히는 별을 자금으로 바꿉니다.",
             {theme::kSmall + 1, TextAlign::Left, theme::kText});
  // Apart from the rest: a page on a phone hides them.
  c.ui.Label(tab, "Lbl_HelpKeys", {8, 420, kContent.w - 16, 56},
             "단축키: 방향키 또는 W/S 이동, 스페이스 정지,\n"
             "1·2 스킬, Tab 메뉴, F1 설정, F11 전체 화면, Esc 나가기",
             {theme::kSmall + 1, TextAlign::Left, theme::kText});
  c.ui.Button(tab, "But_Cafe", {80, 520, 340, 58}, "PlayerMove.GoCafe", *c.player, "커뮤니티 바로가기");
}

void Supers(Context& c, eng::GameObject& panel) {
  PlayerMove& p = *c.ship;
  eng::GameObject& tab = Tab(c, panel, "Menu_Super");
  Heading(c, tab, "Lbl_SuperTitle", "슈퍼 강화");
  c.ui.Label(tab, "Lbl_SuperText", {0, 36, kContent.w, 24},
             "자금과 파워스톤으로 관통력과 워프 거리를 올립니다",
             {theme::kTiny, TextAlign::Center, theme::kTextDim});
  // Cards are placed by the letter's index, while the four lists of PlayerMove grow in loop order.
  // The two agree as long as kSuperLetters runs in index order.
  for (const ship::SuperLetter super : ship::kSuperLetters) {
    const auto i = static_cast<size_t>(super.index);
    const std::string index = '[' + std::to_string(i) + ']';
    const std::string letter = super.Name();
    // A step of 136 leaves 8 between cards. The fifth starts at 68 + 4 * 136 = 612 and ends at
    // 740, within the 760 of the tab.
    eng::GameObject& card =
        c.ui.Node(tab, "Row_Super" + letter, {0, 68 + static_cast<float>(i) * 136, kContent.w, 128});
    c.ui.Fill(card, theme::kCard, 12);
    c.ui.Label(card, "Lbl_SuperName_" + letter, {12, 8, 380, 26}, kSuperNames[i],
               {17, TextAlign::Left, theme::kText, true});
    p.Super_Levels.emplace_back(&c.ui.Label(card, "Super_Levels" + index, {12, 40, 210, 22}, "",
                                            {theme::kSmall, TextAlign::Left, theme::kTextDim}));
    p.Super_Abouts.emplace_back(
        &c.ui.Label(card, "Super_Abouts" + index, {12, 66, 210, 24}, "", {theme::kSmall, TextAlign::Left}));
    p.Super_Moneys.emplace_back(&c.ui.Label(card, "Super_Moneys" + index, {222, 36, 176, 80}, "",
                                            {theme::kTiny, TextAlign::Center, theme::kTextGold}));
    p.Super_Buttons.emplace_back(&c.ui.Button(card, "But_Sup" + letter, {404, 44, 88, 56},
                                              "PlayerMove." + super.UpAction(), *c.player, "강화", theme::kButton,
                                              theme::kSmall));
  }
}

}  // namespace

// Needs the canvas from BuildHud, and the run, ship and StoneMove objects already in the context.
// It builds the frame and tab buttons first, then the five tabs, and last hides what should not
// show at the start.
void BuildMenu(Context& c) {
  eng::GameObject& shop = c.ui.Cover(*c.canvas, "UI_Shop");
  // The dimmed cover takes the clicks, so the HUD buttons behind the menu cannot be pressed
  // through it.
  c.ui.Fill(shop, theme::kDimDeep, 0).blocksClicks = true;
  shop.AddComponent<PanelMark>();
  eng::GameObject& panel = c.ui.Node(shop, "ShopPanel", {10, 10, 520, 940});
  c.ui.Image(panel, "ui_panel", theme::kPanel);
  c.ui.Label(panel, "Lbl_MenuTitle", {20, 12, 300, 42}, "메뉴",
             {theme::kTitle, TextAlign::Left, theme::kText, true});

  std::vector<eng::Ref<eng::UiButton>> locked;  // what a hammer blow and the summary lock
  locked.emplace_back(&c.ui.Button(panel, "But_ShopClose", {404, 12, 104, 44}, "PlayerMove.ShopClose",
                                   *c.player, "닫기", theme::kButtonStop));
  c.ship->Txt_InMoney = &c.ui.Label(panel, "Txt_InMoney", {20, 60, 480, 52}, "",
                                    {theme::kSmall + 1, TextAlign::Left, theme::kTextGold});

  struct TabButton {
    const char* name;
    const char* caption;
    const char* action;
  };
  // Same order as the tab calls below, so a button's picture in Tabs and its tab in Menus share
  // one index. Change both together.
  constexpr TabButton kTabs[] = {
      {"But_Tab_Upgrade", "강화", "StoneMove.UpgradeShop"},
      {"But_Tab_Stone", "암석", "StoneMove.StoneShop"},
      {"But_Tab_Booster", "부스터", "StoneMove.BurnTimeShop"},
      {"But_Tab_Help", "도움말", "StoneMove.HelpShop"},
      {"But_Tab_Super", "슈퍼", "StoneMove.SuperShop"},
  };
  for (size_t i = 0; i < std::size(kTabs); ++i) {
    eng::UiButton& tab = c.ui.Button(panel, kTabs[i].name, {10 + static_cast<float>(i) * 101, 118, 96, 46},
                                     kTabs[i].action, *c.stonesObject, kTabs[i].caption,
                                     {0.12f, 0.2f, 0.38f, 1}, theme::kSmall + 1);
    locked.emplace_back(&tab);
    c.stones->Tabs.emplace_back(tab.gameObject().GetComponent<eng::UiImage>());
  }
  MarkTab(c.stones->Tabs, 0);

  Upgrades(c, panel);
  Rocks(c, panel, locked);
  Booster(c, panel);
  Help(c, panel);
  Supers(c, panel);
  // Leaves the upgrade tab showing, matching the button marked above. Each hidden tab keeps its
  // place in Menus.
  for (size_t i = 1; i < c.stones->Menus.size(); ++i) c.stones->Menus[i]->SetActive(false);

  // Has to follow Rocks, which adds the last two entries. The list then holds eight buttons:
  // close, five tabs, the strike area and the one that breaks many.
  c.stones->Buttons = std::move(locked);
  shop.SetActive(false);
  // The ship and the run point at the same panel, so either sees whether it is open.
  c.ship->UI_Shop = &shop;
  c.run->UI_Shop = &shop;
}

}  // namespace scene
