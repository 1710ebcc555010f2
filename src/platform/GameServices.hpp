#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The game-services client: sign-in, leaderboards, achievements and one saved game.
// Every completion runs once, on the main thread, in a later frame than the request (from Pump).

enum class RequestStatus {
  Success,
  TimeoutError,
  InternalError,
  AuthenticationError,
  BadInputError,
};
const char* ToString(RequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictStrategy { UseLongestPlaytime, UseMostRecentlySaved };

struct ClientConfiguration {
  bool savedGamesEnabled = false;
};

// Handle of an opened saved game.
struct SavedGame {
  std::string name;
  std::string description;
  std::chrono::milliseconds totalPlaytime{0};
  bool isOpen = false;
  int64_t version = 0;  // a server's version of the saved game when it was opened (0: none)
};

struct SavedGameUpdate {
  std::chrono::milliseconds playedTime{0};
  std::string description;
};

// A screen drawn by the services themselves (leaderboards, achievements): a title and rows of
// (left, right) texts. The window draws it over the game; a click or the back key closes it.
// A leaderboard fills `boards` as well: the window then lays each one out as a table (rank, name,
// score) with the player's own row marked; `rows` stays the same screen as plain lines.
struct LeaderboardLine {
  int64_t rank = 0;  // 0: not ranked yet
  std::string name;
  std::string score;  // already formatted; "-" when there is none
  bool me = false;
  bool operator==(const LeaderboardLine&) const = default;
};

struct LeaderboardBoard {
  std::string title;
  std::vector<LeaderboardLine> lines;
  bool operator==(const LeaderboardBoard&) const = default;
};

struct ServicesOverlay {
  ServicesOverlay() = default;
  ServicesOverlay(std::string screenTitle, std::vector<std::pair<std::string, std::string>> screenRows = {},
                  std::vector<LeaderboardBoard> screenBoards = {})
      : title(std::move(screenTitle)), rows(std::move(screenRows)), boards(std::move(screenBoards)) {}

  std::string title;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<LeaderboardBoard> boards;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual void Initialize(const ClientConfiguration& config) = 0;
  virtual void SetDebugLog(bool on) = 0;
  // Makes this client the platform's social service (sign-in, scores, achievements, their screens).
  virtual void Activate() = 0;

  virtual bool IsAuthenticated() const = 0;
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual void SignOut() = 0;
  virtual std::optional<std::string> PlayerName() const = 0;
  // The player's picture as a sprite name, or none.
  virtual std::optional<std::string> PlayerImage() const = 0;

  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;

  virtual void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                   ConflictStrategy strategy,
                                                   std::function<void(RequestStatus, SavedGame)> done) = 0;
  virtual SavedGameUpdate BuildUpdate(std::chrono::milliseconds playedTime, std::string description) const {
    return SavedGameUpdate{playedTime, std::move(description)};
  }
  virtual void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                            std::function<void(RequestStatus, SavedGame)> done) = 0;
  virtual void ReadBinaryData(const SavedGame& game,
                              std::function<void(RequestStatus, std::vector<uint8_t>)> done) = 0;

  // The screen the services show now, or null; closing it hides it.
  virtual const ServicesOverlay* Overlay() const { return nullptr; }
  virtual void CloseOverlay() {}

  // Engine, once per frame with the real time that passed: delivers the completions that are due.
  virtual void Pump(double realSeconds) = 0;
};

}  // namespace eng
