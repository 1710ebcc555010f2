// The statistics screen (StatsPanel) and the menu's button that opens it: a card of figures, then the
// meteors destroyed by weapon, most first, each with a bar against the first.
#include <string>

#include "scene/BuildParts.hpp"
#include "scene/StatsPanel.hpp"

namespace scene {

namespace {

using eng::TextAlign;
// Positions and sizes below are in the card's own units. kInner leaves the same margin on both
// sides: 480 - 2 * 24 = 432.
constexpr float kCardWidth = 480;
constexpr float kLeft = 24, kInner = kCardWidth - 2 * kLeft;
constexpr float kFiguresTop = 72, kFigureStep = 40;
// Rows are 36 apart and 32 high, which leaves a gap of 4. Eight rows end at 404 + 7 * 36 + 32 =
// 688, above the note at 706; a ninth would end at 724 and run into it.
constexpr float kKillsTop = 404, kKillStep = 36, kKillHeight = 32;
constexpr core::Color kBar{0.17f, 0.35f, 0.66f, 0.75f};

// Adds a fixed caption and an empty value label on one line, and returns only the value for the
// panel to fill. Row 6 starts at 72 + 6 * 40 = 312 and ends at 348, clear of the kills heading at
// 364.
eng::UiLabel& Figure(Context& c, eng::GameObject& card, int row, const std::string& name, const char* words) {
  const float y = kFiguresTop + kFigureStep * static_cast<float>(row);
  c.ui.Label(card, "Lbl_" + name, {kLeft, y, 250, 36}, words, {theme::kBody, TextAlign::Left, theme::kTextDim});
  return c.ui.Label(card, "Txt_" + name, {kLeft + 250, y, kInner - 250, 36}, "",
                    {theme::kBody, TextAlign::Right, theme::kTextGold, true});
}

// Builds one row of the kills list and hands back the parts that change. `index` counts from 0,
// but the object names count from 1.
StatsPanel::KillRow KillRow(Context& c, eng::GameObject& card, int index) {
  const std::string number = std::to_string(index + 1);
  eng::GameObject& row = c.ui.Node(card, "Row_Kills" + number,
                                   {kLeft, kKillsTop + kKillStep * static_cast<float>(index), kInner, kKillHeight});
  c.ui.Fill(row, theme::kCard, 8);
  eng::GameObject& bar = c.ui.Cover(row, "Img_KillsBar" + number);
  eng::UiImage& fill = c.ui.Fill(bar, kBar, 8);
  // A horizontal fill lets the bar's length change without resizing its object, which covers the
  // whole row.
  fill.fillMethod = eng::FillMethod::Horizontal;
  StatsPanel::KillRow kills;
  kills.row = &row;
  kills.bar = &fill;
  kills.name = &c.ui.Label(row, "Txt_KillsName" + number, {10, 0, 290, kKillHeight}, "",
                           {theme::kSmall, TextAlign::Left, theme::kText});
  kills.count = &c.ui.Label(row, "Txt_KillsCount" + number, {300, 0, kInner - 310, kKillHeight}, "",
                            {theme::kSmall, TextAlign::Right, theme::kText, true});
  // Rows start hidden, so an unused one shows no empty card.
  row.SetActive(false);
  return kills;
}

}  // namespace

void BuildStats(Context& c) {
  // The button hangs on ShopPanel, so that panel must exist before this runs; otherwise nothing of
  // the screen is built.
  eng::GameObject* shopPanel = c.scene.FindByName("ShopPanel");
  if (shopPanel == nullptr) return;  // a scene without the menu
  eng::GameObject& object = c.scene.CreateObject("Stats");
  auto& panel = object.AddComponent<StatsPanel>();
  c.ui.Button(*shopPanel, "But_Stats", {292, 12, 104, 44}, "StatsPanel.Open", object, "통계", theme::kButton,
              theme::kSmall + 1);

  // Dialog sets this through its last argument; the panel and the back handler both need it.
  eng::GameObject* root = nullptr;
  eng::GameObject& card = c.ui.Dialog(*c.canvas, "UI_Stats", {30, 60, kCardWidth, 840}, root);
  panel.Panel = root;
  auto& back = root->AddComponent<eng::UiBackHandler>();
  back.action = "StatsPanel.Close";
  back.target = &object;
  c.ui.Label(card, "Lbl_StatsTitle", {0, 18, kCardWidth, 40}, "통계",
             {theme::kTitle, TextAlign::Center, theme::kText, true});

  panel.Txt_Played = &Figure(c, card, 0, "Played", "플레이 시간");
  panel.Txt_Distance = &Figure(c, card, 1, "Distance", "최고 거리");
  panel.Txt_Quests = &Figure(c, card, 2, "Quests", "이긴 퀘스트");
  panel.Txt_Rocks = &Figure(c, card, 3, "RocksBroken", "깬 암석");
  panel.Txt_Earned = &Figure(c, card, 4, "Earned", "운석·별로 번 돈");
  panel.Txt_RockMoney = &Figure(c, card, 5, "RockMoney", "암석으로 번 돈");
  panel.Txt_Lost = &Figure(c, card, 6, "Lost", "부딪혀 잃은 돈");
  // Figure makes every value gold, so this colour has to be set afterwards.
  panel.Txt_Lost->color = theme::kTextWarn;

  c.ui.Label(card, "Lbl_Kills", {kLeft, kKillsTop - 40, 280, 32}, "무기별 파괴한 운석",
             {theme::kHeading, TextAlign::Left, theme::kText, true});
  panel.Txt_KillsTotal = &c.ui.Label(card, "Txt_KillsTotal", {kLeft + 280, kKillsTop - 40, kInner - 280, 32}, "",
                                     {theme::kSmall, TextAlign::Right, theme::kTextDim});
  // Pushed from top to bottom, so KillRows[0] is the highest row.
  for (int i = 0; i < StatsPanel::kKillRows; ++i) panel.KillRows.push_back(KillRow(c, card, i));
  // This shares its place with the first two rows, so it should not be shown together with them.
  panel.Txt_NoKills = &c.ui.Label(card, "Txt_NoKills", {kLeft, kKillsTop, kInner, 60},
                                  "아직 파괴한 운석이 없습니다", {theme::kBody, TextAlign::Center, theme::kTextDim});

  c.ui.Label(card, "Lbl_StatsNote", {kLeft, 706, kInner, 44}, "이 데이터 폴더로 플레이한 모든 게임의 기록입니다",
             {theme::kTiny, TextAlign::Center, theme::kTextDim});
  c.ui.Button(card, "But_StatsClose", {kCardWidth / 2 - 100, 760, 200, 56}, "StatsPanel.Close", object, "닫기");
}

}  // namespace scene
