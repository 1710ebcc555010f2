#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ship/AddonLetter.hpp"

// Names of what the autoplayer looks at, as the scene names its objects.
namespace app::names {

// Tabs and panels inside the menu (which screen is up comes from the run controller).
inline constexpr std::string_view kUpgradeTab = "Menu_Upgrade";
inline constexpr std::string_view kRockTab = "Menu_Stone";
inline constexpr std::string_view kSuperTab = "Menu_Super";
inline constexpr std::string_view kRockSummary = "UI_OneShot";

// Labels.
inline constexpr std::string_view kDistance = "Txt_LightYear";
inline constexpr std::string_view kMoney = "Txt_Money";
inline constexpr std::string_view kKills = "Txt_KillStone";
inline constexpr std::string_view kShopFunds = "Txt_InMoney";
inline constexpr std::string_view kRocksLeft = "Txt_StoneNum";
inline constexpr std::string_view kRockResult = "Txt_Result";
inline constexpr std::string_view kRockSummaryText = "Txt_Get";
inline constexpr std::string_view kPage = "Lbl_Page";
inline constexpr std::string_view kQuestInfo = "Txt_QuestInf";
inline constexpr std::string_view kQuestTitle = "Txt_QuestEnd";
inline constexpr std::string_view kQuestTimer = "Txt_QuestTime";
inline constexpr std::string_view kWarpWarning = "Txt_Warn";
inline constexpr std::string_view kStarWarning = "Lbl_StarWarning";
inline constexpr std::string_view kHammering = "까는 중...";

// Buttons and gauges on the screen.
inline constexpr std::string_view kStopButton = "But_MovSp";
inline constexpr std::string_view kBigBang = "But_BigBang";
inline constexpr std::string_view kBarrier = "But_Barrier";
inline constexpr std::string_view kWarpButton = "Skill_Warp";

// The stop button's picture inside planet window `area` (0: outside every window).
inline std::string StopPicture(int area) {
  return "ui_stop_" + std::to_string(area);
}

// Shop rows: "" for the basic weapon, then the add-on letters.
inline std::string RowSuffix(int row) {
  const std::optional<ship::AddonLetter> addon = ship::AddonOnShopRow(row);
  return addon ? addon->Name() : std::string();
}
inline std::string BuyAction(int row) {
  const std::optional<ship::AddonLetter> addon = ship::AddonOnShopRow(row);
  return "PlayerMove." + (addon ? addon->UpAction() : std::string("BasicUp"));
}
inline std::string SuperAction(int super) {
  return "PlayerMove." + ship::SuperLetter{super}.UpAction();
}
inline std::string SuperLabel(std::string_view array, int super) {
  return std::string(array) + "[" + std::to_string(super) + "]";
}

}  // namespace app::names
