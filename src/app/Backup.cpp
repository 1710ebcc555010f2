/*
 * Packs the run's cloud record into a saved-game file and reads such a file back. The steps share
 * no state: CheckBackup only decodes and touches no scene, and RestoreBackup takes the record it
 * produced, so the facts can be shown before the run changes. Both rely on DecodeSaveEntry to
 * decide what counts as a record.
 */
#include "app/Backup.hpp"

#include <numeric>
#include <variant>

#include "platform/LocalServicesStore.hpp"
#include "platform/Os.hpp"
#include "platform/Scene.hpp"
#include "services/CloudSaving.hpp"
#include "services/SaveEntryCodec.hpp"

namespace app {

namespace {

// Tells the two accepted forms apart: bytes that begin with this text must decode as a saved-game
// file, all others are taken as a bare record.
constexpr std::string_view kSavedGameHead = "orbalune saved game ";

CloudSaving& CloudOf(eng::Scene& scene) {
  CloudSaving* cloud = scene.FindObjectOfType<CloudSaving>();
  if (cloud == nullptr) throw std::logic_error("the scene has no cloud save to build a backup from");
  return *cloud;
}

// The int64_t start value makes the addition run in 64 bits, so large 32-bit levels do not
// overflow the sum; an absent list counts as 0.
int64_t Sum(const std::optional<std::vector<int32_t>>& levels) {
  return levels ? std::accumulate(levels->begin(), levels->end(), int64_t{0}) : 0;
}

}  // namespace

BackupFacts FactsOf(const SaveEntry& entry) {
  BackupFacts facts;
  facts.lightYear = entry.LightYear;
  facts.bestLightYear = entry.BestLightYear;
  facts.money = entry.Money;
  facts.stones = entry.Stone;
  facts.powerStones = entry.PowerStone;
  facts.basicLevel = entry.BasicLevel;
  facts.addonLevels = Sum(entry.AddonLev);
  facts.superLevels = Sum(entry.SuperLevels);
  return facts;
}

std::string MakeBackup(eng::Scene& scene, std::chrono::system_clock::time_point now) {
  const eng::StoredSavedGame game{
      std::chrono::milliseconds(static_cast<int64_t>(eng::LocalTimeOfDaySeconds(now) * 1000.0)),
      "Backup at " + eng::LocalDateTimeText(now), CloudOf(scene).SaveToByte()};
  return eng::LocalServicesStore::EncodeSavedGame(game);
}

BackupCheck CheckBackup(std::string_view bytes) {
  BackupCheck check;
  if (bytes.size() > eng::LocalServicesStore::kMaxSavedGameFileBytes) {
    check.refused = "larger than any backup";
    return check;
  }
  std::vector<uint8_t> record;
  if (bytes.substr(0, kSavedGameHead.size()) == kSavedGameHead) {
    auto game = eng::LocalServicesStore::DecodeSavedGame(bytes);
    if (auto* why = std::get_if<std::string>(&game)) {
      check.refused = std::move(*why);
      return check;
    }
    record = std::move(std::get<eng::StoredSavedGame>(game).data);
  } else {
    record.assign(bytes.begin(), bytes.end());
  }
  SaveEntryDecoded decoded = DecodeSaveEntry(record, &check.clamped);
  if (auto* refused = std::get_if<SaveEntryRefused>(&decoded)) {
    check.refused = std::move(refused->reason);
    // Notes may have been collected before the refusal; a refused file reports its reason alone.
    check.clamped.clear();
    return check;
  }
  const SaveEntry& entry = std::get<SaveEntry>(decoded);
  check.facts = FactsOf(entry);
  // What is restored is what the game could have written: the record with its values in range.
  check.record = check.clamped.empty() ? std::move(record) : EncodeSaveEntry(entry);
  return check;
}

bool RestoreBackup(eng::Scene& scene, const std::vector<uint8_t>& record) {
  CloudSaving* cloud = scene.FindObjectOfType<CloudSaving>();
  // The decode here is only a gate: its result is dropped, and a false return comes before the run
  // is touched.
  if (cloud == nullptr || std::holds_alternative<SaveEntryRefused>(DecodeSaveEntry(record))) return false;
  cloud->LoadFromByte(record);
  return true;
}

}  // namespace app
