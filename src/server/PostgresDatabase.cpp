// PostgreSQL through libpq: a fixed pool of connections, one transaction per request. Parameters go
// separately from the SQL text (PQexecParams), so no value ever becomes part of a statement.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "server/Database.hpp"

namespace server {
namespace {

// The fixed OIDs of PostgreSQL's built-in types, as PQftype reports them; ColumnValue chooses the
// conversion by them.
constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kFloat4Oid = 700,
              kFloat8Oid = 701, kNumericOid = 1700;
constexpr int kRetries = 5;

// Thrown by Run for the two failures that Transact answers by running the work again; to other
// callers it is a plain DatabaseError.
struct RetryableError : DatabaseError {
  using DatabaseError::DatabaseError;
};

// PostgreSQL's hex input form for BYTEA: the bytes 0f a0 become \x0fa0.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\\x";
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Value ColumnValue(PGresult* result, int row, int column) {
  // Tested first, because PQgetvalue gives an empty string for null as well.
  if (PQgetisnull(result, row, column)) return std::monostate{};
  const char* text = PQgetvalue(result, row, column);
  switch (PQftype(result, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
      return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
    case kFloat4Oid:
    case kFloat8Oid:
    // NUMERIC goes through a double, so digits beyond its precision are lost.
    case kNumericOid:
      return std::strtod(text, nullptr);
    case kBoolOid:
      // A boolean arrives as "t" or "f" and becomes 1 or 0, as Value has no boolean.
      return static_cast<int64_t>(text[0] == 't');
    case kByteaOid: {
      size_t length = 0;
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
      if (!raw) throw DatabaseError("cannot decode a bytes column");
      Blob blob{std::vector<uint8_t>(raw, raw + length)};
      // The unescaped buffer belongs to libpq's allocator; it is released after the copy into
      // blob.
      PQfreemem(raw);
      return blob;
    }
    default:
      return std::string(text, static_cast<size_t>(PQgetlength(result, row, column)));
  }
}

// Owns one libpq connection. It has no lock of its own: the pool lends it to one Transact at a
// time.
class PgConnection {
 public:
  explicit PgConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // PQconnectdb returns null when it cannot allocate. The message is copied before PQfinish
      // frees the connection that holds it.
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw DatabaseError("cannot connect to PostgreSQL: " + why);
    }
    // Without this, libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  }
  ~PgConnection() { PQfinish(conn_); }
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }
  void Reset() { PQreset(conn_); }

  // Runs one statement and copies its rows out. changed may be null when the caller does not need
  // the row count.
  std::vector<Row> Run(std::string_view sqlText, const std::vector<Value>& params, int64_t* changed) {
    const std::string sql = Dialect(sqlText, true);
    // Sized once and not grown afterwards: pointers refers into these strings, and a reallocation
    // would leave it dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> pointers(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      const Value& v = params[i];
      // The pointer stays null, which libpq sends as SQL NULL.
      if (std::holds_alternative<std::monostate>(v)) continue;
      if (const auto* n = std::get_if<int64_t>(&v)) texts[i] = std::to_string(*n);
      else if (const auto* d = std::get_if<double>(&v)) {
        char buffer[32];
        // 17 significant digits bring a double back exactly; the longest form, about 24
        // characters, fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        texts[i] = buffer;
      } else if (const auto* s = std::get_if<std::string>(&v)) texts[i] = *s;
      else texts[i] = Hex(std::get<Blob>(v).bytes);
      pointers[i] = texts[i].c_str();
    }
    // The null type list lets the server infer parameter types from the statement. The final 0
    // asks for text results, which ColumnValue relies on.
    PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0);
    // Frees the result on each way out, the throws below included. ColumnValue copies what it
    // reads, so the rows outlive it.
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } clear{result};
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      const std::string why = std::string(PQerrorMessage(conn_)) + " in " + sql;
      // Serialization failure, deadlock: the transaction may simply be run again.
      if (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)) throw RetryableError(why);
      throw DatabaseError(why);
    }
    std::vector<Row> rows;
    const int count = PQntuples(result), columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
      Row row;
      for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(result, r, c));
      rows.push_back(std::move(row));
    }
    if (changed) {
      // The count comes as text, "3" after an UPDATE of three rows, and is empty for statements
      // such as BEGIN, which gives 0.
      const char* tuples = PQcmdTuples(result);
      *changed = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
    }
    return rows;
  }

 private:
  PGconn* conn_;
};

// Lives for one attempt of Transact, which sends BEGIN before creating it and COMMIT after the
// work; it borrows the connection.
class PgTransaction final : public Transaction {
 public:
  explicit PgTransaction(PgConnection& c) : c_(c) {}
  std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
    return c_.Run(sql, params, nullptr);
  }
  int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
    int64_t changed = 0;
    c_.Run(sql, params, &changed);
    return changed;
  }

 private:
  PgConnection& c_;
};

class PostgresDatabase final : public Database {
 public:
  PostgresDatabase(std::string url, int connections) : url_(std::move(url)) {
    // Connects all of them now, so a wrong address fails at start and not at the first request.
    for (int i = 0; i < connections; ++i) idle_.push_back(std::make_unique<PgConnection>(url_));
  }

  // Reads and writes take the same path here. The work may run up to 5 times, and must not call
  // Transact again: it would wait for a second connection while holding the first.
  void Transact(bool /*write*/, const std::function<void(Transaction&)>& work) override {
    std::unique_ptr<PgConnection> c = Take();
    // Declared after c, so it runs first and hands the connection back while c still owns it, also
    // when the work throws.
    struct GiveBack {
      PostgresDatabase* db;
      std::unique_ptr<PgConnection>& c;
      ~GiveBack() { db->Return(std::move(c)); }
    } giveBack{this, c};
    for (int attempt = 1;; ++attempt) {
      // A connection lost during an earlier transaction is reopened here; if that fails, BEGIN
      // throws.
      if (c->Broken()) c->Reset();
      try {
        c->Run("BEGIN", {}, nullptr);
        PgTransaction tx(*c);
        work(tx);
        // Inside the try, since a serialization failure may show up only at commit.
        c->Run("COMMIT", {}, nullptr);
        return;
      } catch (const RetryableError&) {
        Rollback(*c);
        if (attempt == kRetries) throw;
        // Waits 2, 4, 6 and 8 ms between the five attempts, so that competing transactions drift
        // apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
      } catch (...) {
        Rollback(*c);
        throw;
      }
    }
  }
  const char* Engine() const override { return "postgresql"; }

 private:
  static void Rollback(PgConnection& c) {
    try {
      // A failed statement leaves the transaction aborted until ROLLBACK, and the connection would
      // go back to the pool unusable. An error here is swallowed so that the caller rethrows the
      // first one.
      if (!c.Broken()) c.Run("ROLLBACK", {}, nullptr);
    } catch (const DatabaseError&) {
    }
  }
  std::unique_ptr<PgConnection> Take() {
    std::unique_lock lock(mutex_);
    // Blocks while all connections are lent out; the predicate also covers spurious wakeups.
    free_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  void Return(std::unique_ptr<PgConnection> c) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
    free_.notify_one();
  }

  std::string url_;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, int connections) {
  return std::make_unique<PostgresDatabase>(url, connections);
}

}  // namespace server
