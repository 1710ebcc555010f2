#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.hpp"

namespace server {

// The services' records over either database engine: the same schema, migrations and statements.
// Times are seconds since the epoch. Every method is one transaction.
class Store {
 public:
  explicit Store(Database& db) : db_(db) {}
  // Brings the schema up to date (each migration once, in order); the version it is at.
  int Migrate();
  static int LatestSchemaVersion();
  // A cheap round trip to the database; throws DatabaseError when it does not answer.
  void Ping();

  struct Account {
    int64_t id = 0;
    std::string name;
    std::string passwordHash;
  };
  // None when the name is taken.
  std::optional<int64_t> CreateAccount(const std::string& name, const std::string& passwordHash, int64_t now);
  std::optional<Account> FindAccount(const std::string& name);

  void AddToken(const std::string& tokenHash, int64_t accountId, int64_t now);
  // The account of a token used since `unusedSince`, or none.
  std::optional<Account> AccountOfToken(const std::string& tokenHash, int64_t now, int64_t unusedSince);
  bool RevokeToken(const std::string& tokenHash);
  int64_t RevokeAllTokens(int64_t accountId);

  // False when the account already has `maxActive` unexpired codes.
  bool AddLinkCode(const std::string& codeHash, int64_t accountId, int64_t expiresAt, int64_t now, int maxActive);
  // Uses the code up: its account, or none when it is unknown or expired.
  std::optional<int64_t> RedeemLinkCode(const std::string& codeHash, int64_t now);

  struct SavedGame {
    int64_t version = 0;  // 0: never saved
    int64_t playedMs = 0;
    std::string description;
    std::vector<uint8_t> data;
    int64_t savedAt = 0;
  };
  // Metadata only (no data) unless withData.
  std::optional<SavedGame> ReadSavedGame(int64_t accountId, const std::string& name, bool withData);

  struct CommitOutcome {
    bool kept = false;  // false: the stored version played longer and stays
    SavedGame current;  // what is stored now (without data)
  };
  // Stores a new version of the saved game. baseVersion is the version the client opened (0: none).
  // When it is still the stored one the commit replaces it; otherwise the versions conflict and the
  // one with the longest played time stays (the stored one on a tie). Either way the commit is kept
  // in the history, of which the newest `historyLimit` entries remain.
  CommitOutcome CommitSavedGame(int64_t accountId, const std::string& name, int64_t baseVersion, int64_t playedMs,
                                const std::string& description, const std::vector<uint8_t>& data, int64_t now,
                                int historyLimit);

  struct HistoryEntry {
    int64_t id = 0;
    int64_t version = 0;
    int64_t playedMs = 0;
    std::string description;
    int64_t savedAt = 0;
    bool kept = false;
  };
  std::vector<HistoryEntry> History(int64_t accountId, const std::string& name);
  // Makes a version of the history the current one (as a new version); none when there is no such entry.
  std::optional<SavedGame> RollBack(int64_t accountId, const std::string& name, int64_t historyId, int64_t now,
                                    int historyLimit);

  struct ScoreOutcome {
    bool accepted = false;  // false: the account is at its limit of boards
    int64_t best = 0;
    int64_t rank = 0;
  };
  // `now` in microseconds: it orders equal scores.
  ScoreOutcome SubmitScore(const std::string& board, int64_t accountId, int64_t score, int64_t now, int maxBoards);
  struct Ranked {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
  };
  std::vector<Ranked> Top(const std::string& board, int limit);
  std::optional<Ranked> RankOf(const std::string& board, int64_t accountId);
  int64_t Entries(const std::string& board);

  // The progress kept (never lowered), or none when the account is at its limit.
  std::optional<double> ReportProgress(int64_t accountId, const std::string& achievement, double percent,
                                       int64_t now, int maxAchievements);
  std::vector<std::pair<std::string, double>> Achievements(int64_t accountId);

 private:
  Database& db_;
};

}  // namespace server
