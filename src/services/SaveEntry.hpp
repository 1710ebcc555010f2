#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// One snapshot of the game's persistent state, as the cloud keeps it. Members start at 0 and the
// arrays absent; their declaration order is their order in the byte form.
struct SaveEntry {
  int32_t Version = 0;
  float LightYear = 0;
  float EarthCoolCur = 0;
  float StarCur = 0;
  float BestLightYear = 0;
  int32_t NewPlayer = 0;
  int32_t FBShare = 0;
  std::optional<std::vector<float>> QuestCoolCur;
  float BurnTime = 0;
  float BigBang_CoolCur = 0;
  float Barrier_CoolCur = 0;
  double Money = 0;
  int32_t PowerStone = 0;
  int32_t Stone = 0;
  int32_t BasicLevel = 0;
  int32_t KillStones = 0;
  std::optional<std::vector<int32_t>> AddonLev;
  std::optional<std::vector<int32_t>> SuperLevels;
  int32_t Test = 0;

  bool operator==(const SaveEntry&) const = default;
};

// Calls visit(name, member) for each member in declaration order. The one list of the members that
// the writer, the reader and the JSON view share; the cloud record checks it against the state's declared
// list as it compiles (services/CloudSavingRecord.cpp).
template <class Entry, class Visit>
constexpr void VisitSaveEntryMembers(Entry& entry, Visit&& visit) {
  visit(std::string_view("Version"), entry.Version);
  visit(std::string_view("LightYear"), entry.LightYear);
  visit(std::string_view("EarthCoolCur"), entry.EarthCoolCur);
  visit(std::string_view("StarCur"), entry.StarCur);
  visit(std::string_view("BestLightYear"), entry.BestLightYear);
  visit(std::string_view("NewPlayer"), entry.NewPlayer);
  visit(std::string_view("FBShare"), entry.FBShare);
  visit(std::string_view("QuestCoolCur"), entry.QuestCoolCur);
  visit(std::string_view("BurnTime"), entry.BurnTime);
  visit(std::string_view("BigBang_CoolCur"), entry.BigBang_CoolCur);
  visit(std::string_view("Barrier_CoolCur"), entry.Barrier_CoolCur);
  visit(std::string_view("Money"), entry.Money);
  visit(std::string_view("PowerStone"), entry.PowerStone);
  visit(std::string_view("Stone"), entry.Stone);
  visit(std::string_view("BasicLevel"), entry.BasicLevel);
  visit(std::string_view("KillStones"), entry.KillStones);
  visit(std::string_view("AddonLev"), entry.AddonLev);
  visit(std::string_view("SuperLevels"), entry.SuperLevels);
  visit(std::string_view("Test"), entry.Test);
}

inline constexpr int kSaveEntryMemberCount = 19;
