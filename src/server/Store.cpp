/*
 * Keeps accounts, tokens, link codes, saved games, scores, achievements and rate limits in SQL
 * tables. Migrate must run before the methods that use those tables, since it creates them.
 * Database work goes into a body handed to db_.Transact, with true where the body writes and false
 * where it only reads, and results come out through captured locals. Caps per account are counted
 * behind LockAccount, while commits and rollbacks of a saved game share the helpers that read the
 * current row and append to its history. Braced words such as {for_update} stay in the SQL as it
 * is passed on.
 */
#include "server/Store.hpp"

#include <algorithm>

namespace server {
namespace {

// Each migration once, in order; never edit one that has shipped, add the next.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE accounts (id {id}, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,"
        " created_at BIGINT NOT NULL)",
        "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL REFERENCES accounts(id),"
        " created_at BIGINT NOT NULL, last_used_at BIGINT NOT NULL)",
        "CREATE INDEX tokens_by_account ON tokens (account_id)",
        "CREATE TABLE link_codes (code_hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL REFERENCES accounts(id),"
        " expires_at BIGINT NOT NULL)",
        "CREATE INDEX link_codes_by_account ON link_codes (account_id)",
        "CREATE TABLE saved_games (account_id BIGINT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL,"
        " version BIGINT NOT NULL, played_ms BIGINT NOT NULL, description TEXT NOT NULL, data {blob} NOT NULL,"
        " saved_at BIGINT NOT NULL, PRIMARY KEY (account_id, name))",
        "CREATE TABLE saved_game_history (id {id}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
        " name TEXT NOT NULL, version BIGINT NOT NULL, played_ms BIGINT NOT NULL, description TEXT NOT NULL,"
        " data {blob} NOT NULL, saved_at BIGINT NOT NULL, kept BIGINT NOT NULL)",
        "CREATE INDEX saved_game_history_by_game ON saved_game_history (account_id, name, id)",
        "CREATE TABLE scores (board TEXT NOT NULL, account_id BIGINT NOT NULL REFERENCES accounts(id),"
        " score BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (board, account_id))",
        "CREATE INDEX scores_by_rank ON scores (board, score DESC, updated_at, account_id)",
        "CREATE INDEX scores_by_account ON scores (account_id)",
        "CREATE TABLE achievements (account_id BIGINT NOT NULL REFERENCES accounts(id), achievement TEXT NOT NULL,"
        " percent {real} NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (account_id, achievement))",
    },
    {
        // Names are unique whatever their case. Of accounts already told apart by case alone, the
        // oldest keeps the plain key and the others a key no name can have, so each still signs in
        // with its exact spelling.
        "ALTER TABLE accounts ADD COLUMN name_key TEXT",
        "UPDATE accounts SET name_key = lower(name) WHERE id IN (SELECT MIN(id) FROM accounts GROUP BY lower(name))",
        "UPDATE accounts SET name_key = lower(name) || '#' || id WHERE name_key IS NULL",
        "CREATE UNIQUE INDEX accounts_by_name_key ON accounts (name_key)",
        // Rate limits that every instance on one database shares.
        "CREATE TABLE rate_buckets (bucket TEXT PRIMARY KEY, tokens {real} NOT NULL, updated_at {real} NOT NULL,"
        " full_at {real} NOT NULL)",
    },
};

// Held while migrating, so that instances starting at once on one PostgreSQL database take turns.
constexpr int64_t kMigrationLock = 0x6f72626d6967;  // "orbmig"

// The per-account caps count rows and then add one: the account's row is locked first, so that two
// requests of one account on two connections cannot both pass the count.
void LockAccount(Transaction& tx, int64_t accountId) {
  // The rows are dropped, as the query runs only for its lock. Call it before the count and in the
  // same transaction: taken later, it would guard a number that was already read.
  tx.Query("SELECT id FROM accounts WHERE id = ? {for_update}", {accountId});
}

// Reads columns by position, so a SELECT that feeds it must list version, played_ms, description
// and saved_at in that order, with data fifth when withData is set. Otherwise row[4] is not
// touched and game.data stays empty.
Store::SavedGame SavedGameFrom(const Row& row, bool withData) {
  Store::SavedGame game;
  game.version = AsInt(row[0]);
  game.playedMs = AsInt(row[1]);
  game.description = AsText(row[2]);
  game.savedAt = AsInt(row[3]);
  if (withData) game.data = AsBytes(row[4]);
  return game;
}

std::optional<Store::SavedGame> CurrentSavedGame(Transaction& tx, int64_t accountId, const std::string& name,
                                                 bool withData) {
  // Both statements keep the column order SavedGameFrom expects. The blob is selected only on
  // request, so that looking up a version does not load the whole game.
  const auto rows = tx.Query(withData ? "SELECT version, played_ms, description, saved_at, data FROM saved_games"
                                        " WHERE account_id = ? AND name = ?"
                                      : "SELECT version, played_ms, description, saved_at FROM saved_games"
                                        " WHERE account_id = ? AND name = ?",
                             {accountId, name});
  if (rows.empty()) return std::nullopt;
  return SavedGameFrom(rows[0], withData);
}

// Call it in the transaction that tried to change saved_games, so that the history and the current
// row agree. `version` is the one stored after that attempt, which for a commit that lost is the
// version that stayed.
void KeepInHistory(Transaction& tx, int64_t accountId, const std::string& name, int64_t version, int64_t playedMs,
                   const std::string& description, const std::vector<uint8_t>& data, int64_t now, bool kept,
                   int historyLimit) {
  tx.Exec("INSERT INTO saved_game_history (account_id, name, version, played_ms, description, data, saved_at, kept)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {accountId, name, version, playedMs, description, Blob{data}, now, int64_t{kept ? 1 : 0}});
  // Trimmed after the insert, so that the new entry counts among the newest: with historyLimit 3
  // and ids 4, 5 and 6 in place, adding 7 leaves 5, 6 and 7. A limit of 0 removes the new entry
  // too.
  tx.Exec("DELETE FROM saved_game_history WHERE account_id = ? AND name = ? AND id NOT IN"
          " (SELECT id FROM saved_game_history WHERE account_id = ? AND name = ? ORDER BY id DESC LIMIT ?)",
          {accountId, name, accountId, name, int64_t{historyLimit}});
}

}  // namespace

// Version n means that the first n entries of kMigrations are applied, so the latest version is
// their number, and kMigrations[1] is the step from 1 to 2.
int Store::LatestSchemaVersion() {
  return static_cast<int>(kMigrations.size());
}

// `upTo` must lie between 0 and LatestSchemaVersion(), because it bounds an unchecked index into
// kMigrations. A database already at or past `upTo` is left as it is, and its own version is
// returned.
int Store::Migrate(int upTo) {
  int version = 0;
  const bool postgres = db_.IsPostgres();
  db_.Transact(true, [&](Transaction& tx) {
    // Taken before the version is read: in the other order two instances could read the same
    // version and both run the same step. PostgreSQL releases this lock by itself when the
    // transaction ends.
    if (postgres) tx.Query("SELECT pg_advisory_xact_lock(?)", {kMigrationLock});
    tx.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    const auto rows = tx.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    // MAX over an empty table is NULL, which COALESCE turns into 0, so a new database starts at
    // kMigrations[0].
    version = static_cast<int>(AsInt(rows.at(0).at(0)));
    // The index is one behind the version it leads to: at version 1 with `upTo` 2, the loop runs
    // kMigrations[1] once and records 2.
    for (size_t next = static_cast<size_t>(version); next < static_cast<size_t>(upTo); ++next) {
      for (const char* statement : kMigrations[next]) tx.Exec(statement);
      tx.Exec("INSERT INTO schema_migrations (version, applied_at) VALUES (?, 0)", {static_cast<int64_t>(next + 1)});
      version = static_cast<int>(next + 1);
    }
  });
  return version;
}

// The query names no table, so it also works before Migrate has run.
void Store::Ping() {
  db_.Transact(false, [](Transaction& tx) { tx.Query("SELECT 1"); });
}

// Folds only the ASCII letters, byte by byte and whatever the locale: "Ann" becomes "ann", while
// the bytes of a UTF-8 "É" stay as they are. CreateAccount stores this key and FindAccount
// searches by it, so a change here would cut existing accounts off from their stored keys.
std::string Store::NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::optional<int64_t> Store::CreateAccount(const std::string& name, const std::string& passwordHash, int64_t now) {
  std::optional<int64_t> id;
  db_.Transact(true, [&](Transaction& tx) {
    // ON CONFLICT names no column, so a clash on either the exact name or name_key skips the
    // insert. RETURNING then yields no row, and that means taken. Looking the name up first would
    // leave a gap in which another request could claim it.
    const auto rows = tx.Query(
        "INSERT INTO accounts (name, name_key, password_hash, created_at) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"
        " RETURNING id",
        {name, NameKey(name), passwordHash, now});
    id = rows.empty() ? std::nullopt : std::optional<int64_t>(AsInt(rows[0][0]));
  });
  return id;
}

// Suppose the migration left "Ann" (id 3) with the key "ann" and "ANN" (id 7) with "ann#7". A
// search for "ANN" matches both, the first by key and the second by name, and the CASE puts id 7
// first. A search for "ann" matches id 3 alone.
std::optional<Store::Account> Store::FindAccount(const std::string& name) {
  std::optional<Account> account;
  db_.Transact(false, [&](Transaction& tx) {
    // The exact spelling first: it tells apart the accounts that differed by case alone before.
    const auto rows = tx.Query("SELECT id, name, password_hash FROM accounts WHERE name = ? OR name_key = ?"
                               " ORDER BY CASE WHEN name = ? THEN 0 ELSE 1 END LIMIT 1",
                               {name, NameKey(name), name});
    if (!rows.empty()) account = Account{AsInt(rows[0][0]), AsText(rows[0][1]), AsText(rows[0][2])};
  });
  return account;
}

void Store::ChangePassword(int64_t accountId, const std::string& passwordHash, const std::string& keptTokenHash) {
  // One transaction covers all three statements, so that the new password does not take effect
  // while the old ways in remain. A keptTokenHash that matches no token of the account ends all of
  // its tokens.
  db_.Transact(true, [&](Transaction& tx) {
    tx.Exec("UPDATE accounts SET password_hash = ? WHERE id = ?", {passwordHash, accountId});
    tx.Exec("DELETE FROM tokens WHERE account_id = ? AND token_hash <> ?", {accountId, keptTokenHash});
    tx.Exec("DELETE FROM link_codes WHERE account_id = ?", {accountId});
  });
}

void Store::DeleteAccount(int64_t accountId) {
  db_.Transact(true, [&](Transaction& tx) {
    // Rows that reference accounts(id) go before the account, or the foreign keys would stand in
    // the way. A new table with an account_id has to join this list. The names are joined into the
    // SQL because a table name cannot be a bound parameter; they are fixed literals here.
    for (const char* table : {"tokens", "link_codes", "saved_game_history", "saved_games", "scores", "achievements"})
      tx.Exec(std::string("DELETE FROM ") + table + " WHERE account_id = ?", {accountId});
    tx.Exec("DELETE FROM accounts WHERE id = ?", {accountId});
  });
}

// No timer refills a bucket: each call works out what has flowed in since updated_at, takes one
// token if it can, and writes the new state back.
bool Store::TakeFromBucket(const std::string& bucket, double rate, double burst, double nowSeconds) {
  bool allowed = false;
  db_.Transact(true, [&](Transaction& tx) {
    // A bucket met for the first time starts full, and for a known one this does nothing. It comes
    // before the SELECT so that there is a row to lock and rows.at(0) finds it.
    tx.Exec("INSERT INTO rate_buckets (bucket, tokens, updated_at, full_at) VALUES (?, ?, ?, ?)"
            " ON CONFLICT (bucket) DO NOTHING",
            {bucket, burst, nowSeconds, nowSeconds});
    const auto rows = tx.Query("SELECT tokens, updated_at FROM rate_buckets WHERE bucket = ? {for_update}", {bucket});
    // Clocks of instances differ a little: time never runs backwards for a bucket.
    const double at = std::max(nowSeconds, AsDouble(rows.at(0)[1]));
    // With rate 0.5, burst 5 and 1 token left at time 100, a call at 104 finds 1 + 4 * 0.5 = 3
    // tokens and leaves 2. The bucket is then full at 104 + (5 - 2) / 0.5 = 110. The min stops a
    // long pause from saving up more than `burst`.
    double tokens = std::min(burst, AsDouble(rows[0][0]) + (at - AsDouble(rows[0][1])) * rate);
    // Tokens are fractional, but a request needs a whole one: 0.9 is refused.
    allowed = tokens >= 1;
    if (allowed) tokens -= 1;
    // Written on a refusal too: tokens and updated_at move together, so the part refilled so far
    // is neither lost nor counted twice. `rate` is a divisor and has to be above zero.
    tx.Exec("UPDATE rate_buckets SET tokens = ?, updated_at = ?, full_at = ? WHERE bucket = ?",
            {tokens, at, at + (burst - tokens) / rate, bucket});
  });
  return allowed;
}

void Store::ForgetFullBuckets(double nowSeconds) {
  // TakeFromBucket has already stored the time each bucket fills, so this sweep needs no rate or
  // burst. The comparison is strict: a bucket full at 110 goes only once nowSeconds is past 110.
  db_.Transact(true, [&](Transaction& tx) { tx.Exec("DELETE FROM rate_buckets WHERE full_at < ?", {nowSeconds}); });
}

void Store::AddToken(const std::string& tokenHash, int64_t accountId, int64_t now) {
  db_.Transact(true, [&](Transaction& tx) {
    // last_used_at starts at the creation time, so a token that is never used still ages from
    // there in AccountOfToken. A hash that is already stored breaks the primary key and is not
    // overwritten.
    tx.Exec("INSERT INTO tokens (token_hash, account_id, created_at, last_used_at) VALUES (?, ?, ?, ?)",
            {tokenHash, accountId, now, now});
  });
}

// Looks the token up in a read transaction and opens a writing one only when the last use needs
// refreshing. The password hash is not selected, so it is empty in the returned account.
std::optional<Store::Account> Store::AccountOfToken(const std::string& tokenHash, int64_t now, int64_t unusedSince) {
  std::optional<Account> account;
  int64_t lastUsed = 0;
  db_.Transact(false, [&](Transaction& tx) {
    const auto rows = tx.Query(
        "SELECT a.id, a.name, t.last_used_at FROM tokens t JOIN accounts a ON a.id = t.account_id"
        " WHERE t.token_hash = ?",
        {tokenHash});
    if (rows.empty()) return;
    lastUsed = AsInt(rows[0][2]);
    // A last use exactly at `unusedSince` still counts. A token that is too old gives none, but
    // its row stays in the table.
    if (lastUsed >= unusedSince) account = Account{AsInt(rows[0][0]), AsText(rows[0][1]), {}};
  });
  // The last use is refreshed about once an hour, not on every request.
  if (account && now - lastUsed > 3600) {
    // The stored time can trail the real last use by up to 3600 seconds, so `unusedSince` should
    // reach back further than that, or a token in regular use could lapse between two refreshes.
    // If the token was revoked since the read, the UPDATE matches no row and does not bring it
    // back.
    db_.Transact(true, [&](Transaction& tx) {
      tx.Exec("UPDATE tokens SET last_used_at = ? WHERE token_hash = ?", {now, tokenHash});
    });
  }
  return account;
}

bool Store::RevokeToken(const std::string& tokenHash) {
  int64_t changed = 0;
  // The number of deleted rows tells whether the token existed, so revoking the same one again
  // gives false.
  db_.Transact(true, [&](Transaction& tx) { changed = tx.Exec("DELETE FROM tokens WHERE token_hash = ?", {tokenHash}); });
  return changed > 0;
}

int64_t Store::RevokeAllTokens(int64_t accountId) {
  int64_t changed = 0;
  db_.Transact(true, [&](Transaction& tx) {
    // Only this count is returned; the link codes deleted next do not add to it.
    changed = tx.Exec("DELETE FROM tokens WHERE account_id = ?", {accountId});
    // A code shown before is another way in.
    tx.Exec("DELETE FROM link_codes WHERE account_id = ?", {accountId});
  });
  return changed;
}

bool Store::AddLinkCode(const std::string& codeHash, int64_t accountId, int64_t expiresAt, int64_t now, int maxActive) {
  bool added = false;
  db_.Transact(true, [&](Transaction& tx) {
    // Set again inside the body, so that if the body runs more than once the result is that of the
    // last run.
    added = false;
    LockAccount(tx, accountId);
    // Expired codes go before the count, so that they do not use up the cap. The limit agrees with
    // RedeemLinkCode: a code with expires_at 500 is already dead at 500 in both.
    tx.Exec("DELETE FROM link_codes WHERE account_id = ? AND expires_at <= ?", {accountId, now});
    const auto rows = tx.Query("SELECT COUNT(*) FROM link_codes WHERE account_id = ?", {accountId});
    // With maxActive 3, a count of 2 lets a third code in and a count of 3 refuses the next.
    if (AsInt(rows[0][0]) >= maxActive) return;
    tx.Exec("INSERT INTO link_codes (code_hash, account_id, expires_at) VALUES (?, ?, ?)", {codeHash, accountId, expiresAt});
    added = true;
  });
  return added;
}

std::optional<int64_t> Store::RedeemLinkCode(const std::string& codeHash, int64_t now) {
  std::optional<int64_t> account;
  db_.Transact(true, [&](Transaction& tx) {
    // Deleting and reading in one statement makes a code work once: of two requests with the same
    // code, only one gets the row back. An expired code is deleted as well, but the check below
    // gives no account for it.
    const auto rows = tx.Query("DELETE FROM link_codes WHERE code_hash = ? RETURNING account_id, expires_at", {codeHash});
    if (!rows.empty() && AsInt(rows[0][1]) > now) account = AsInt(rows[0][0]);
  });
  return account;
}

std::optional<Store::SavedGame> Store::ReadSavedGame(int64_t accountId, const std::string& name, bool withData) {
  std::optional<SavedGame> game;
  db_.Transact(false, [&](Transaction& tx) { game = CurrentSavedGame(tx, accountId, name, withData); });
  return game;
}

Store::CommitOutcome Store::CommitSavedGame(int64_t accountId, const std::string& name, int64_t baseVersion,
                                            int64_t playedMs, const std::string& description,
                                            const std::vector<uint8_t>& data, int64_t now, int historyLimit) {
  CommitOutcome outcome;
  db_.Transact(true, [&](Transaction& tx) {
    outcome = {};
    // Tried first, so a game without a row becomes version 1 whatever baseVersion says. No changed
    // row means that one exists already.
    int64_t changed = tx.Exec(
        "INSERT INTO saved_games (account_id, name, version, played_ms, description, data, saved_at)"
        " VALUES (?, ?, 1, ?, ?, ?, ?) ON CONFLICT (account_id, name) DO NOTHING",
        {accountId, name, playedMs, description, Blob{data}, now});
    // Say version 4 is stored with 1000 ms played. A commit based on 4 replaces it even with less
    // time, and one based on 3 does so with 1200 ms; either becomes version 5. One based on 3 with
    // 1000 ms changes nothing, because the comparison is strict.
    if (changed == 0) {
      // One statement decides, so two commits racing each other cannot both pass the check.
      changed = tx.Exec(
          "UPDATE saved_games SET version = version + 1, played_ms = ?, description = ?, data = ?, saved_at = ?"
          " WHERE account_id = ? AND name = ? AND (version = ? OR played_ms < ?)",
          {playedMs, description, Blob{data}, now, accountId, name, baseVersion, playedMs});
    }
    outcome.kept = changed > 0;
    // Read after the write, so that it shows the new version or, after a lost conflict, the game
    // that stayed. The insert either added the row or was stopped by it, hence value() without a
    // test.
    outcome.current = CurrentSavedGame(tx, accountId, name, false).value();
    // A losing commit is recorded with its own data and kept = 0, so RollBack can still bring it
    // back.
    KeepInHistory(tx, accountId, name, outcome.current.version, playedMs, description, data, now, outcome.kept,
                  historyLimit);
  });
  return outcome;
}

std::vector<Store::HistoryEntry> Store::History(int64_t accountId, const std::string& name) {
  std::vector<HistoryEntry> entries;
  db_.Transact(false, [&](Transaction& tx) {
    // Sorted by id and not by saved_at, since several entries can share a second. The blob is left
    // out; the id is what RollBack takes to find it.
    for (const Row& row : tx.Query("SELECT id, version, played_ms, description, saved_at, kept FROM saved_game_history"
                                   " WHERE account_id = ? AND name = ? ORDER BY id DESC",
                                   {accountId, name}))
      entries.push_back({AsInt(row[0]), AsInt(row[1]), AsInt(row[2]), AsText(row[3]), AsInt(row[4]), AsInt(row[5]) != 0});
  });
  return entries;
}

std::optional<Store::SavedGame> Store::RollBack(int64_t accountId, const std::string& name, int64_t historyId,
                                                int64_t now, int historyLimit) {
  std::optional<SavedGame> result;
  db_.Transact(true, [&](Transaction& tx) {
    result.reset();
    // The account and name are matched along with the id, so an entry of another account or
    // another game counts as not found.
    const auto rows = tx.Query(
        "SELECT played_ms, description, data FROM saved_game_history WHERE id = ? AND account_id = ? AND name = ?",
        {historyId, accountId, name});
    if (rows.empty()) return;
    const int64_t playedMs = AsInt(rows[0][0]);
    const std::string description = AsText(rows[0][1]);
    const std::vector<uint8_t> data = AsBytes(rows[0][2]);
    // Played time is not compared, so an older, shorter game can return. The version still goes
    // up: restoring an entry of version 2 over a stored 5 gives 6, and a client that opened 5 then
    // meets a conflict when it commits.
    tx.Exec("UPDATE saved_games SET version = version + 1, played_ms = ?, description = ?, data = ?, saved_at = ?"
            " WHERE account_id = ? AND name = ?",
            {playedMs, description, Blob{data}, now, accountId, name});
    result = CurrentSavedGame(tx, accountId, name, false);
    // The rollback becomes the newest entry itself, and the trim may drop the one it came from:
    // with a limit of 3 and ids 5, 6 and 7, restoring 5 adds 8 and removes 5. Without a row in
    // saved_games nothing was updated, so nothing is recorded.
    if (result) KeepInHistory(tx, accountId, name, result->version, playedMs, description, data, now, true, historyLimit);
  });
  return result;
}

Store::ScoreOutcome Store::SubmitScore(const std::string& board, int64_t accountId, int64_t score, int64_t now,
                                       int maxBoards, const ScoreCheck& plausible) {
  ScoreOutcome outcome;
  db_.Transact(true, [&](Transaction& tx) {
    outcome = {};
    // Locked before the previous best is read, so that the check, the count and the write below
    // see no other submission of this account in between.
    LockAccount(tx, accountId);
    std::optional<PreviousBest> previous;
    const auto best = tx.Query("SELECT score, updated_at FROM scores WHERE board = ? AND account_id = ?", {board, accountId});
    if (!best.empty()) previous = PreviousBest{AsInt(best[0][0]), AsInt(best[0][1])};
    // An empty `plausible`, the default, lets any score through. A refused score returns before
    // the cap is looked at, with accepted still false.
    if (plausible && !plausible(score, previous, now)) {
      outcome.implausible = true;
      return;
    }
    const auto mine = tx.Query("SELECT COUNT(*), SUM(CASE WHEN board = ? THEN 1 ELSE 0 END) FROM scores WHERE account_id = ?",
                               {board, accountId});
    // SUM over no rows is NULL and not 0, so an account without scores needs the monostate test
    // before AsInt.
    const bool known = !std::holds_alternative<std::monostate>(mine[0][1]) && AsInt(mine[0][1]) > 0;
    // The cap holds back only new boards: with maxBoards 2 and scores on two boards, a further
    // score on either goes on, while one for a third is refused.
    if (!known && AsInt(mine[0][0]) >= maxBoards) return;
    // A lower or equal score leaves the row alone, updated_at included. Repeating a best therefore
    // does not cost the account its place in a tie.
    tx.Exec("INSERT INTO scores (board, account_id, score, updated_at) VALUES (?, ?, ?, ?)"
            " ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at"
            " WHERE excluded.score > scores.score",
            {board, accountId, score, now});
    // Accepted means allowed, not a new best: 80 after a best of 100 is accepted, and outcome.best
    // reports 100.
    outcome.accepted = true;
  });
  if (!outcome.accepted) return outcome;
  // RankOf opens its own transaction, so the rank may already reflect scores that others sent
  // after this one was stored. If the row is gone by then, best and rank stay 0.
  if (auto ranked = RankOf(board, accountId)) {
    outcome.best = ranked->score;
    outcome.rank = ranked->rank;
  }
  return outcome;
}

// Ranks: the higher score first; on a tie, who reached it first; then the older account.
std::vector<Store::Ranked> Store::Top(const std::string& board, int limit) {
  std::vector<Ranked> top;
  db_.Transact(false, [&](Transaction& tx) {
    // The rank is the position in the result, so the ORDER BY must keep the same three keys as the
    // comparison in RankOf, or the two would disagree.
    int64_t rank = 0;
    for (const Row& row : tx.Query("SELECT a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account_id"
                                   " WHERE s.board = ? ORDER BY s.score DESC, s.updated_at, s.account_id LIMIT ?",
                                   {board, int64_t{limit}}))
      top.push_back({++rank, AsText(row[0]), AsInt(row[1])});
  });
  return top;
}

std::optional<Store::Ranked> Store::RankOf(const std::string& board, int64_t accountId) {
  std::optional<Ranked> ranked;
  db_.Transact(false, [&](Transaction& tx) {
    const auto rows = tx.Query(
        "SELECT a.name, s.score, s.updated_at FROM scores s JOIN accounts a ON a.id = s.account_id"
        " WHERE s.board = ? AND s.account_id = ?",
        {board, accountId});
    if (rows.empty()) return;
    const int64_t score = AsInt(rows[0][1]), at = AsInt(rows[0][2]);
    // The rank is one more than the number of rows ahead. With 90 reached at time 5, 70 at 8 and
    // 70 at 9, the last has two ahead and ranks third. Comparing account_id last leaves no ties,
    // so no two accounts share a rank.
    const auto ahead = tx.Query(
        "SELECT COUNT(*) FROM scores WHERE board = ? AND (score > ? OR (score = ? AND (updated_at < ?"
        " OR (updated_at = ? AND account_id < ?))))",
        {board, score, score, at, at, accountId});
    ranked = Ranked{AsInt(ahead[0][0]) + 1, AsText(rows[0][0]), score};
  });
  return ranked;
}

int64_t Store::Entries(const std::string& board) {
  int64_t count = 0;
  db_.Transact(false, [&](Transaction& tx) {
    // COUNT gives a row even when nothing matches, so [0][0] exists and an unknown board has 0
    // entries.
    count = AsInt(tx.Query("SELECT COUNT(*) FROM scores WHERE board = ?", {board})[0][0]);
  });
  return count;
}

std::optional<double> Store::ReportProgress(int64_t accountId, const std::string& achievement, double percent,
                                            int64_t now, int maxAchievements) {
  std::optional<double> kept;
  db_.Transact(true, [&](Transaction& tx) {
    kept.reset();
    LockAccount(tx, accountId);
    const auto mine = tx.Query(
        "SELECT COUNT(*), SUM(CASE WHEN achievement = ? THEN 1 ELSE 0 END) FROM achievements WHERE account_id = ?",
        {achievement, accountId});
    // As in SubmitScore, the sum is NULL for an account without rows. An achievement already
    // recorded may still progress at the cap; a new one returns none.
    const bool known = !std::holds_alternative<std::monostate>(mine[0][1]) && AsInt(mine[0][1]) > 0;
    if (!known && AsInt(mine[0][0]) >= maxAchievements) return;
    tx.Exec("INSERT INTO achievements (account_id, achievement, percent, updated_at) VALUES (?, ?, ?, ?)"
            " ON CONFLICT (account_id, achievement) DO UPDATE SET percent = excluded.percent,"
            " updated_at = excluded.updated_at WHERE excluded.percent > achievements.percent",
            {accountId, achievement, percent, now});
    // Read back because the stored value may be higher than the reported one: 40 reported over a
    // stored 75 returns 75.
    kept = AsDouble(tx.Query("SELECT percent FROM achievements WHERE account_id = ? AND achievement = ?",
                             {accountId, achievement})[0][0]);
  });
  return kept;
}

std::vector<std::pair<std::string, double>> Store::Achievements(int64_t accountId) {
  std::vector<std::pair<std::string, double>> list;
  db_.Transact(false, [&](Transaction& tx) {
    // The order by name keeps the list steady between calls; an account without progress gets an
    // empty one.
    for (const Row& row : tx.Query("SELECT achievement, percent FROM achievements WHERE account_id = ? ORDER BY achievement",
                                   {accountId}))
      list.emplace_back(AsText(row[0]), AsDouble(row[1]));
  });
  return list;
}

}  // namespace server
