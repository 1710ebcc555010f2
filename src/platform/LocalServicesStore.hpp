#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Messages.hpp"

namespace eng {

// What the local game services keep in the data directory: each saved game in its own file
// ("<name>.savedgame": played time, description, bytes) and the records of the account in
// "game-services.txt" (best score per leaderboard, progress per achievement). Files are replaced
// durably (new file, flush, rename; the previous one kept as "<file>.bak") with owner-only permissions.
// A damaged file is kept aside as "<file>.damaged-<n>", a line on the store's messages says so, and the backup's
// content is used when it is sound.

struct StoredSavedGame {
  std::chrono::milliseconds playedTime{0};
  std::string description;
  std::vector<uint8_t> data;
  bool operator==(const StoredSavedGame&) const = default;
};

struct ServiceRecords {
  std::map<std::string, int64_t, std::less<>> bestScores;
  std::map<std::string, double, std::less<>> achievementPercent;
  bool operator==(const ServiceRecords&) const = default;
};

class LocalServicesStore {
 public:
  // `messages`: where a damaged file (kept aside, or restored from its backup) is reported.
  explicit LocalServicesStore(std::filesystem::path dataDir, Messages messages = {})
      : dataDir_(std::move(dataDir)), messages_(std::move(messages)) {}

  // A saved game of this game is about 1 KB, the records a few lines: a larger file is taken as
  // damaged without being read.
  static constexpr size_t kMaxSavedGameFileBytes = 256 * 1024;
  static constexpr size_t kMaxRecordsFileBytes = 1024 * 1024;

  // Saved-game names become file names: 1 to 64 letters, digits, '-' and '_'.
  static bool IsValidSavedGameName(std::string_view name);
  std::filesystem::path SavedGameFile(std::string_view name) const;
  std::filesystem::path RecordsFile() const { return dataDir_ / "game-services.txt"; }

  // None when the game was never saved (or nothing sound is left of it).
  std::optional<StoredSavedGame> ReadSavedGame(std::string_view name) const;
  // Throws std::runtime_error when the disk refuses.
  void WriteSavedGame(std::string_view name, const StoredSavedGame& game) const;
  ServiceRecords ReadRecords() const;
  void WriteRecords(const ServiceRecords& records) const;

  // The file formats, or the reason a text is refused.
  static std::string EncodeSavedGame(const StoredSavedGame& game);
  static std::variant<StoredSavedGame, std::string> DecodeSavedGame(std::string_view text);
  static std::string EncodeRecords(const ServiceRecords& records);
  static std::variant<ServiceRecords, std::string> DecodeRecords(std::string_view text);

 private:
  std::filesystem::path dataDir_;
  Messages messages_;
};

}  // namespace eng
