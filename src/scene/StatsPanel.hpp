#pragma once
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"
#include "scene/Statistics.hpp"

namespace scene {

// The statistics screen, opened from the menu: what the player has done over every session (Kept,
// from the data directory's file) and this one (the services' counters, the played time the session
// hands in). While it is open its figures follow the play every half second or so.
class StatsPanel : public eng::BehaviourOf<StatsPanel> {
 public:
  static constexpr std::string_view kTypeName = "StatsPanel";
  static constexpr int kKillRows = 8;  // the weapons with most kills; the rest share one row

  eng::Ref<eng::GameObject> Panel;
  eng::Ref<eng::UiLabel> Txt_Played, Txt_Distance, Txt_Quests, Txt_Rocks, Txt_Earned, Txt_RockMoney, Txt_Lost,
      Txt_KillsTotal, Txt_NoKills;
  struct KillRow {
    eng::Ref<eng::GameObject> row;
    eng::Ref<eng::UiLabel> name, count;
    eng::Ref<eng::UiImage> bar;
  };
  std::vector<KillRow> KillRows;

  Statistics Kept;            // earlier sessions'
  double PlayedSeconds = 0;   // this session's live play

  bool Invoke(std::string_view method) override;
  void OnFrame() override;
  void Open();
  void Close();
  bool IsOpen() const;
  // Earlier sessions' statistics with this one's.
  Statistics Now() const;

 private:
  void Refresh();
  int framesSinceRefresh_ = 0;
};

// A weapon group's name as the shop gives it ("A" is the support gun); "기타" for any other.
const char* WeaponName(std::string_view group);

}  // namespace scene
