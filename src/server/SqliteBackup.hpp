#pragma once
#include <string>

namespace server {

// `orbalune-services backup|restore` for an SQLite database, through SQLite's online backup: a
// server may go on serving from the file meanwhile (a backup is one consistent moment of it).
// Backup writes `to` owner-only (replacing it whole, never half); restore first checks that `from`
// is a services database that this version can open, then copies it over `database`. Throw
// DatabaseError with the reason.
void BackupSqlite(const std::string& database, const std::string& to);
void RestoreSqlite(const std::string& from, const std::string& database);

}  // namespace server
