// The record of a cloud save: built from the run controller and the ship, and copied back into them.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "run/GMMove.hpp"
#include "services/CloudSaving.hpp"
#include "services/SaveEntryCodec.hpp"
#include "ship/PlayerMove.hpp"

namespace {

// Quest cooldowns in records of older builds are not valid.
constexpr int32_t kFirstVersionWithQuestCooldowns = 154;

// Every entry of the live array from the record's entry of the same index; missing entries are 0 and
// surplus ones ignored.
template <class T>
void CopyEntries(const std::optional<std::vector<T>>& from, std::vector<T>& to) {
  for (size_t i = 0; i < to.size(); ++i) to[i] = from && i < from->size() ? (*from)[i] : T{};
}

template <class T>
T& Target(const eng::Ref<T>& ref, const char* field) {
  if (T* target = ref.Get()) return *target;
  throw std::logic_error(std::string("CloudSaving.") + field +
                         " is not set: the scene must give the cloud save its " + field);
}

}  // namespace

void CloudSaving::AddData() {
  const GMMove& gm = Target(GM, "GM");
  const PlayerMove& ship = Target(Player, "Player");
  SaveEntry entry;
  entry.Version = gm.Version;
  entry.LightYear = gm.LightYear;
  entry.EarthCoolCur = gm.EarthCoolCur;
  entry.StarCur = gm.StarCur;
  entry.BestLightYear = gm.BestLightYear;
  entry.NewPlayer = gm.NewPlayer;
  entry.FBShare = gm.FBShare;
  entry.QuestCoolCur = gm.QuestCoolCur;
  entry.BurnTime = ship.BurnTime;
  entry.Money = ship.Money;
  entry.PowerStone = ship.PowerStone;
  entry.Stone = ship.Stone;
  entry.BasicLevel = ship.BasicLevel;
  entry.KillStones = ship.KillStones;
  entry.AddonLev = ship.AddonLev;
  entry.SuperLevels = ship.SuperLevels;
  entry.BigBang_CoolCur = ship.BigBang_CoolCur;
  entry.Barrier_CoolCur = ship.Barrier_CoolCur;
  SaveFile = entry;
}

std::vector<uint8_t> CloudSaving::SaveToByte() {
  AddData();
  return EncodeSaveEntry(SaveFile);
}

void CloudSaving::LoadFromByte(const std::vector<uint8_t>& bytes) {
  lastLoadRefused_ = false;
  if (bytes.empty()) return;
  std::vector<std::string> adjusted;
  SaveEntryDecoded decoded = DecodeSaveEntry(bytes, &adjusted);
  if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded)) {
    std::fprintf(stderr, "orbalune: the cloud save was not loaded, nothing changed: %s\n", refused->reason.c_str());
    lastLoadRefused_ = true;
    return;
  }
  if (!adjusted.empty()) {
    std::string line;
    for (const std::string& note : adjusted) line += (line.empty() ? "" : "; ") + note;
    std::fprintf(stderr, "orbalune: the cloud save was loaded with values cut to their ranges: %s\n", line.c_str());
  }
  GMMove& gm = Target(GM, "GM");
  PlayerMove& ship = Target(Player, "Player");
  LoadFile = std::get<SaveEntry>(std::move(decoded));

  gm.LightYear = LoadFile.LightYear;
  gm.EarthCoolCur = LoadFile.EarthCoolCur;
  gm.StarCur = LoadFile.StarCur;
  gm.BestLightYear = LoadFile.BestLightYear;
  gm.NewPlayer = LoadFile.NewPlayer;
  gm.FBShare = LoadFile.FBShare;

  ship.BurnTime = LoadFile.BurnTime;
  ship.Money = LoadFile.Money;
  ship.PowerStone = LoadFile.PowerStone;
  ship.Stone = LoadFile.Stone;
  ship.BasicLevel = LoadFile.BasicLevel;
  ship.KillStones = LoadFile.KillStones;
  ship.BigBang_CoolCur = LoadFile.BigBang_CoolCur;
  ship.Barrier_CoolCur = LoadFile.Barrier_CoolCur;
  CopyEntries(LoadFile.AddonLev, ship.AddonLev);
  CopyEntries(LoadFile.SuperLevels, ship.SuperLevels);

  if (LoadFile.Version >= kFirstVersionWithQuestCooldowns)
    CopyEntries(LoadFile.QuestCoolCur, gm.QuestCoolCur);

  ship.AddonShopSet();
  ship.SuperSet();
}
