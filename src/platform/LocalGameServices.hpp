#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameServices.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/ServicesMode.hpp"

namespace eng {

// A leaderboard or achievement as the services show it.
struct LocalServicesEntry {
  std::string id;
  std::string title;
};

struct LocalGameServicesOptions {
  std::filesystem::path dataDir;
  std::string playerName;  // empty: $USER, else "플레이어"
  double latencySeconds = 0.3;
  ServicesMode mode;
  std::vector<LocalServicesEntry> leaderboards;  // in the order the screen lists them
  std::vector<LocalServicesEntry> achievements;
  Messages messages;  // where a record or saved game the disk refused is reported
};

// The game services of this machine: the player signs in under their name, the saved games, the best
// scores and the achievements are kept in the data directory (LocalServicesStore), and the leaderboard
// and achievement screens are drawn by the window from Overlay().
//
// Like a remote client, every request is answered later: its work (reading or writing the files) and
// its completion run from Pump, in order, once the latency has passed in real time and no earlier than
// the second Pump after the request, so never in the frame that made it. The screens open the same
// way, after the reports sent before them. Sign-in needs Initialize and Activate first, and the saved
// games need a configuration that enables them, as with a remote client. There is one copy of each
// saved game, so the conflict strategy never has a conflict to settle.
class LocalGameServices final : public GameServices {
 public:
  explicit LocalGameServices(LocalGameServicesOptions options);

  void Initialize(const ClientConfiguration& config) override;
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Activate() override { activated_ = true; }

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(std::function<void(bool)> done) override;
  void SignOut() override { authenticated_ = false; }
  std::optional<std::string> PlayerName() const override;
  std::optional<std::string> PlayerImage() const override { return std::nullopt; }

  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ReportProgress(const std::string& achievementId, double percent,
                      std::function<void(bool)> done) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;

  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                           ConflictStrategy strategy,
                                           std::function<void(RequestStatus, SavedGame)> done) override;
  void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                    std::function<void(RequestStatus, SavedGame)> done) override;
  void ReadBinaryData(const SavedGame& game,
                      std::function<void(RequestStatus, std::vector<uint8_t>)> done) override;

  const ServicesOverlay* Overlay() const override { return overlay_ ? &*overlay_ : nullptr; }
  void CloseOverlay() override { overlay_.reset(); }

  void Pump(double realSeconds) override;

  void SetLatency(double seconds) { latency_ = seconds; }
  size_t PendingCount() const { return pending_.size(); }
  bool Activated() const { return activated_; }
  const ServiceRecords& Records() const { return records_; }

 private:
  struct Pending {
    double due;
    uint64_t queuedAtPump;
    const char* what;
    std::function<void()> work;
  };
  void Later(const char* what, std::function<void()> work);
  void Log(const char* what, const char* outcome) const;
  // Stores the records; false (with a line on the messages) when the disk refuses.
  bool SaveRecords();
  // Why a saved-game request cannot be served now, or none.
  std::optional<RequestStatus> SavedGameRefusal(std::optional<RequestStatus> failure) const;
  ServicesOverlay LeaderboardScreen() const;
  ServicesOverlay AchievementScreen() const;

  LocalGameServicesOptions options_;
  LocalServicesStore store_;
  ServiceRecords records_;
  ClientConfiguration config_;
  double latency_;
  bool initialized_ = false;
  bool activated_ = false;
  bool authenticated_ = false;
  bool debugLog_ = false;
  bool recordsFailing_ = false;
  std::optional<ServicesOverlay> overlay_;
  std::deque<Pending> pending_;
  double clock_ = 0;
  uint64_t pumps_ = 0;
};

}  // namespace eng
