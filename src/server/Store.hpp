#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.hpp"

namespace server {

// The services' records over either database engine: the same schema, migrations and statements.
// Times are seconds since the epoch. Every method is one transaction.
class Store {
 public:
  explicit Store(Database& db) : db_(db) {}
  // Brings the schema up to date, or up to `upTo` (each migration once, in order); the version it is
  // at. Instances starting at once on one PostgreSQL database take turns.
  int Migrate(int upTo = LatestSchemaVersion());
  static int LatestSchemaVersion();
  // A cheap round trip to the database; throws DatabaseUnavailable (or DatabaseError) when it fails.
  void Ping();
  bool SharedByInstances() const { return db_.IsPostgres(); }

  struct Account {
    int64_t id = 0;
    std::string name;
    std::string passwordHash;
  };
  // What makes names the same: their case does not count.
  static std::string NameKey(std::string_view name);
  // None when the name is taken, in any case.
  std::optional<int64_t> CreateAccount(const std::string& name, const std::string& passwordHash, int64_t now);
  // By its exact name, else by its name in any case.
  std::optional<Account> FindAccount(const std::string& name);
  // The new password; every way in but the token `keptTokenHash` ends (other tokens, link codes).
  void ChangePassword(int64_t accountId, const std::string& passwordHash, const std::string& keptTokenHash);
  // The account and everything it kept.
  void DeleteAccount(int64_t accountId);

  // A token bucket in the database, shared by every instance on it: takes one from `bucket` (which
  // refills at `rate` a second up to `burst`); false when it is empty.
  bool TakeFromBucket(const std::string& bucket, double rate, double burst, double nowSeconds);
  // Drops the buckets that have filled up again: they say nothing a fresh one would not.
  void ForgetFullBuckets(double nowSeconds);

  void AddToken(const std::string& tokenHash, int64_t accountId, int64_t now);
  // The account of a token used since `unusedSince`, or none.
  std::optional<Account> AccountOfToken(const std::string& tokenHash, int64_t now, int64_t unusedSince);
  bool RevokeToken(const std::string& tokenHash);
  // Signs out everywhere: every token and every link code of the account. The tokens revoked.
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
    bool accepted = false;  // false: the account is at its limit of boards, or the score is implausible
    bool implausible = false;
    int64_t best = 0;
    int64_t rank = 0;
  };
  struct PreviousBest {
    int64_t score = 0;
    int64_t reachedAt = 0;  // microseconds
  };
  // Whether a score can follow the account's best so far on the board (none: its first) at `now`.
  using ScoreCheck = std::function<bool(int64_t score, const std::optional<PreviousBest>& previous, int64_t now)>;
  // `now` in microseconds: it orders equal scores.
  ScoreOutcome SubmitScore(const std::string& board, int64_t accountId, int64_t score, int64_t now, int maxBoards,
                           const ScoreCheck& plausible = {});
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
