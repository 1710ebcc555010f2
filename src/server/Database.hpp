#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

struct Blob {
  std::vector<uint8_t> bytes;
};
// A parameter or a column: null, a whole number, a double, a text or bytes.
using Value = std::variant<std::monostate, int64_t, double, std::string, Blob>;
using Row = std::vector<Value>;

int64_t AsInt(const Value& v);
double AsDouble(const Value& v);
std::string AsText(const Value& v);
std::vector<uint8_t> AsBytes(const Value& v);

// A failure of the database itself (not of the request): the server answers 500 and logs it.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The database cannot answer now (down, frozen, every connection busy past the wait): the server
// answers 503 with Retry-After. Nothing of the transaction was kept.
struct DatabaseUnavailable : DatabaseError {
  using DatabaseError::DatabaseError;
};

// One transaction. SQL uses '?' for parameters (never inside literals) and these words, which each
// engine spells its own way: {id} an auto-increment primary key column type, {blob} a bytes column
// type, {real} a double column type, {for_update} after a SELECT: lock the rows it read until the
// transaction ends (SQLite has one writer at a time, so nothing there). A text parameter never holds
// a NUL byte (both engines refuse one: DatabaseError).
class Transaction {
 public:
  virtual ~Transaction() = default;
  virtual std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  // Runs a statement; the number of rows it changed.
  virtual int64_t Exec(std::string_view sql, const std::vector<Value>& params = {}) = 0;
};

// The server's storage engine: SQLite (a file, one writer) or PostgreSQL (a pool of connections).
// Transact runs the work in one transaction and commits it, or rolls it back when the work throws
// (and rethrows). A write transaction that loses a race with another is retried a few times, so the
// work must only touch the database.
class Database {
 public:
  virtual ~Database() = default;
  virtual void Transact(bool write, const std::function<void(Transaction&)>& work) = 0;
  virtual const char* Engine() const = 0;
  bool IsPostgres() const { return std::string_view(Engine()) == "postgresql"; }
};

struct PostgresOptions {
  int connections = 8;
  // The password when the address has none (else libpq's own: PGPASSWORD, the password file).
  std::string password;
  // A statement, a connection attempt or the wait for a free connection that takes longer ends in
  // DatabaseUnavailable, even when the server is frozen and cannot time itself out.
  int deadlineMs = 5000;
};

bool IsPostgresAddress(std::string_view address);
// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file (created
// owner-only when missing, made owner-only when it was not). Throws DatabaseError.
std::unique_ptr<Database> OpenDatabase(const std::string& address, const PostgresOptions& postgres = {});
std::unique_ptr<Database> OpenSqlite(const std::string& file);
std::unique_ptr<Database> OpenPostgres(const std::string& url, const PostgresOptions& options = {});
// Refuses a text that SQL cannot hold (a NUL byte): DatabaseError.
void CheckStoredText(const std::string& text);

// The SQL with the engine's words in place of {id}, {blob} and {real}.
std::string Dialect(std::string_view sql, bool postgres);

}  // namespace server
