/*
 * Copies a whole SQLite database page by page, out to a backup or back into place. A backup fills
 * a neighbouring partial file and takes the final name only once complete, while a restore checks
 * its source before it touches the target and then overwrites that in place. Both directions share
 * the same open and copy helpers, which turn SQLite errors into DatabaseError.
 */
#include "server/SqliteBackup.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "server/Database.hpp"
#include "server/Store.hpp"

namespace server {
namespace {

constexpr int kBusyTimeoutMs = 10000;

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle Open(const std::string& file, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // Owned before the result is checked, since a failed open usually still yields a connection that
  // must be closed.
  Handle handle(db);
  if (rc != SQLITE_OK)
    throw DatabaseError("cannot open " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return handle;
}

// Copies every page of `from` into `to`, waiting out a writer of the source.
void Copy(sqlite3* from, sqlite3* to, const std::string& what) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) throw DatabaseError(what + ": " + sqlite3_errmsg(to));
  int rc;
  // SQLITE_OK means pages remain: a 1000-page source takes three steps of 256 and a fourth of 232,
  // which returns SQLITE_DONE. Busy and locked are retried after a pause; other codes end the
  // loop.
  while ((rc = sqlite3_backup_step(backup, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    if (rc != SQLITE_OK) sqlite3_sleep(20);
  // Frees the backup object on success and failure alike, so it comes before the throw.
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw DatabaseError(what + ": " + sqlite3_errstr(rc));
}

// Gives -1 when the statement cannot be prepared or yields no row. A NULL reads as 0, so a missing
// migrations table (-1) and an empty one (0) both fail the restore's version check.
int64_t One(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return -1;
  const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return value;
}

}  // namespace

void BackupSqlite(const std::string& database, const std::string& to) {
  if (!std::filesystem::exists(database)) throw DatabaseError("no database at " + database);
  Handle source = Open(database, SQLITE_OPEN_READONLY);
  const std::string partial = to + ".partial";
  // A leftover partial file would make O_EXCL refuse the create below.
  std::filesystem::remove(partial);
  // Owner-only from the first byte: the copy holds the password hashes too.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw DatabaseError("cannot create " + partial);
  ::close(fd);
  try {
    // Scoped to the try block, so the copy is closed before the rename or the removal.
    Handle copy = Open(partial, SQLITE_OPEN_READWRITE);
    Copy(source.get(), copy.get(), "backup of " + database);
  } catch (...) {
    std::filesystem::remove(partial);
    throw;
  }
  std::filesystem::rename(partial, to);
}

void RestoreSqlite(const std::string& from, const std::string& database) {
  if (!std::filesystem::exists(from)) throw DatabaseError("no backup at " + from);
  Handle source = Open(from, SQLITE_OPEN_READONLY);
  const int64_t version = One(source.get(), "SELECT MAX(version) FROM schema_migrations");
  if (version < 1) throw DatabaseError(from + " is not a services database");
  if (version > Store::LatestSchemaVersion())
    throw DatabaseError(from + " is of a newer version of orbalune-services (schema " + std::to_string(version) + ")");
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(source.get(), "PRAGMA integrity_check", -1, &check, nullptr);
  const bool intact = check && sqlite3_step(check) == SQLITE_ROW &&
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!intact) throw DatabaseError(from + " is damaged (its integrity check fails)");
  // Made or tightened owner-only as the server would, then every page replaced in one transaction.
  { const auto tightened = OpenSqlite(database); }
  Handle target = Open(database, SQLITE_OPEN_READWRITE);
  Copy(source.get(), target.get(), "restore into " + database);
}

}  // namespace server
