// PostgreSQL through libpq: a fixed pool of connections, one transaction per request. Parameters go
// separately from the SQL text (PQexecParams), so no value ever becomes part of a statement; texts
// and bytes go in binary form with their lengths, so a value arrives whole or is refused.
//
// Every wait is bounded: connecting, each statement (waited for on the socket, so a frozen server
// cannot hold a request) and the wait for a free connection. A connection found dead (the server
// restarted under an idle pool) is replaced and the transaction run once more, when it had not
// reached its COMMIT.
#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "server/Database.hpp"

namespace server {
namespace {

constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kTextOid = 25,
              kFloat4Oid = 700, kFloat8Oid = 701, kNumericOid = 1700;
constexpr int kRetries = 5;

using Clock = std::chrono::steady_clock;

struct RetryableError : DatabaseError {
  using DatabaseError::DatabaseError;
};
// The connection is gone (the server restarted or closed it); nothing more can be sent on it.
struct ConnectionLost : DatabaseUnavailable {
  using DatabaseUnavailable::DatabaseUnavailable;
};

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

// The parameters as libpq takes them: numbers as text, texts and bytes in binary with their lengths.
struct Parameters {
  std::vector<std::string> numbers;
  std::vector<Oid> types;
  std::vector<const char*> values;
  std::vector<int> lengths, formats;

  explicit Parameters(const std::vector<Value>& params)
      : numbers(params.size()), types(params.size(), 0), values(params.size(), nullptr), lengths(params.size(), 0),
        formats(params.size(), 0) {
    for (size_t i = 0; i < params.size(); ++i) {
      const Value& v = params[i];
      if (std::holds_alternative<std::monostate>(v)) continue;
      if (const auto* n = std::get_if<int64_t>(&v)) {
        numbers[i] = std::to_string(*n);
        types[i] = kInt8Oid;
        values[i] = numbers[i].c_str();
      } else if (const auto* d = std::get_if<double>(&v)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        numbers[i] = buffer;
        types[i] = kFloat8Oid;
        values[i] = numbers[i].c_str();
      } else if (const auto* s = std::get_if<std::string>(&v)) {
        CheckStoredText(*s);
        Binary(i, kTextOid, s->data(), s->size());
      } else {
        const auto& bytes = std::get<Blob>(v).bytes;
        Binary(i, kByteaOid, reinterpret_cast<const char*>(bytes.data()), bytes.size());
      }
    }
  }
  void Binary(size_t i, Oid type, const char* data, size_t size) {
    static const char kEmpty = 0;
    types[i] = type;
    values[i] = size == 0 ? &kEmpty : data;
    lengths[i] = static_cast<int>(size);
    formats[i] = 1;
  }
};

bool IsOneOf(const char* state, std::initializer_list<const char*> states) {
  if (!state) return false;
  for (const char* s : states)
    if (std::strcmp(state, s) == 0) return true;
  return false;
}

class PgConnection {
 public:
  PgConnection(const std::string& url, const PostgresOptions& options) : deadlineMs_(options.deadlineMs) {
    const std::string timeout = std::to_string(std::max(1, (options.deadlineMs + 999) / 1000));
    // The server ends a statement by itself a little after the client would have given up on it.
    const std::string serverTimeout = "-c statement_timeout=" + std::to_string(options.deadlineMs + 1000);
    std::vector<const char*> keys = {"dbname", "connect_timeout", "options", "keepalives_idle", "keepalives_interval"};
    std::vector<const char*> values = {url.c_str(), timeout.c_str(), serverTimeout.c_str(), "30", "10"};
    if (!options.password.empty()) {
      keys.push_back("password");
      values.push_back(options.password.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw DatabaseUnavailable("cannot connect to PostgreSQL: " + why);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    PQsetnonblocking(conn_, 1);
  }
  ~PgConnection() { PQfinish(conn_); }
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  bool Broken() const { return broken_ || PQstatus(conn_) != CONNECTION_OK; }

  std::vector<Row> Run(std::string_view sqlText, const std::vector<Value>& params, int64_t* changed) {
    if (Broken()) throw ConnectionLost("the connection to PostgreSQL is closed");
    const std::string sql = Dialect(sqlText, true);
    const Parameters p(params);
    if (!PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(params.size()), p.types.data(), p.values.data(),
                           p.lengths.data(), p.formats.data(), 0))
      Lost();
    PGresult* result = Await(sql);
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } clear{result};
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      const std::string why = std::string(PQresultErrorMessage(result)) + " in " + sql;
      // Ended by the server (it shut down or restarted): the connection is of no more use.
      if (PQstatus(conn_) != CONNECTION_OK || IsOneOf(state, {"57P01", "57P02", "57P03"})) {
        broken_ = true;
        throw ConnectionLost(why);
      }
      // Serialization failure, deadlock: the transaction may simply be run again.
      if (IsOneOf(state, {"40001", "40P01"})) throw RetryableError(why);
      // Cancelled by the statement time-out, or the server is out of connections.
      if (IsOneOf(state, {"57014", "53300"})) throw DatabaseUnavailable(why);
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
      const char* tuples = PQcmdTuples(result);
      *changed = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
    }
    return rows;
  }

 private:
  [[noreturn]] void Lost() {
    broken_ = true;
    throw ConnectionLost("lost the connection to PostgreSQL: " + std::string(PQerrorMessage(conn_)));
  }

  // Sends what is queued and waits for the one result, on the socket, until the deadline.
  PGresult* Await(const std::string& sql) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs_);
    const auto waitFor = [&](short events) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd fd{PQsocket(conn_), events, 0};
      const int ready = left > 0 ? ::poll(&fd, 1, static_cast<int>(left)) : 0;
      if (ready == 0) {
        // The connection is in an unknown state: it is closed rather than reused.
        broken_ = true;
        throw DatabaseUnavailable("PostgreSQL did not answer within " + std::to_string(deadlineMs_) + " ms: " + sql);
      }
      if (ready < 0 && errno != EINTR) Lost();
    };
    for (;;) {
      const int flushed = PQflush(conn_);
      if (flushed < 0) Lost();
      if (flushed == 0) break;
      waitFor(POLLOUT | POLLIN);
      if (!PQconsumeInput(conn_)) Lost();
    }
    PGresult* result = nullptr;
    for (;;) {
      while (PQisBusy(conn_)) {
        waitFor(POLLIN);
        if (!PQconsumeInput(conn_)) Lost();
      }
      PGresult* next = PQgetResult(conn_);
      if (!next) break;
      if (result) PQclear(result);
      result = next;
    }
    if (!result) Lost();
    return result;
  }

  PGconn* conn_ = nullptr;
  int deadlineMs_;
  bool broken_ = false;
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
  PostgresDatabase(std::string url, PostgresOptions options) : url_(std::move(url)), options_(std::move(options)) {
    for (int i = 0; i < options_.connections; ++i) idle_.push_back(std::make_unique<PgConnection>(url_, options_));
  }

  void Transact(bool /*write*/, const std::function<void(Transaction&)>& work) override {
    std::unique_ptr<PgConnection> c = Take();
    struct GiveBack {
      PostgresDatabase* db;
      std::unique_ptr<PgConnection>& c;
      ~GiveBack() { db->Return(std::move(c)); }
    } giveBack{this, c};
    bool replaced = false;
    for (int attempt = 1;; ++attempt) {
      if (!c || c->Broken()) {
        c.reset();
        c = std::make_unique<PgConnection>(url_, options_);
      }
      bool committing = false;
      try {
        c->Run("BEGIN", {}, nullptr);
        PgTransaction tx(*c);
        work(tx);
        committing = true;
        c->Run("COMMIT", {}, nullptr);
        return;
      } catch (const ConnectionLost& lost) {
        // Before its COMMIT nothing of the transaction was kept: once more on a new connection.
        // During it, whether it was kept is unknown, so it is not run twice.
        if (committing || replaced) throw;
        replaced = true;
      } catch (const RetryableError&) {
        Rollback(*c);
        if (attempt >= kRetries) throw;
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
      if (!c.Broken()) c.Run("ROLLBACK", {}, nullptr);
    } catch (const DatabaseError&) {
    }
  }
  std::unique_ptr<PgConnection> Take() {
    std::unique_lock lock(mutex_);
    if (!free_.wait_for(lock, std::chrono::milliseconds(options_.deadlineMs), [&] { return !idle_.empty(); }))
      throw DatabaseUnavailable("every connection to PostgreSQL stayed busy for " +
                                std::to_string(options_.deadlineMs) + " ms");
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  // A connection that could not be made again leaves an empty place, filled at its next use.
  void Return(std::unique_ptr<PgConnection> c) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
    free_.notify_one();
  }

  std::string url_;
  PostgresOptions options_;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, const PostgresOptions& options) {
  return std::make_unique<PostgresDatabase>(url, options);
}

}  // namespace server
