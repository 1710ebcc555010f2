// SQLite: one file in WAL mode. Every write goes through the one writer connection, and reads run
// on their own connections beside it. Writes that arrive while one is being made are grouped: one
// BEGIN IMMEDIATE (which takes the file's write lock at once, so a second process on the file waits
// for the busy timeout instead of failing half-way), each write in its own savepoint (a write that
// fails is undone alone), one COMMIT and so one flush to the disk for all of them; none returns
// before that COMMIT is on the disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>

#include "server/Database.hpp"

namespace server {
namespace {

// Milliseconds that a statement waits for another connection's lock before SQLite gives up and the
// call fails with DatabaseError.
constexpr int kBusyTimeoutMs = 10000;
// A ninth read at the same moment waits in TakeReader until one of the eight connections comes
// back.
constexpr size_t kReaders = 8;
// Bounds how many callers share one COMMIT: with 100 writes queued, the first group takes 64 and
// the next the other 36.
constexpr size_t kMaxGroup = 64;

class Connection {
 public:
  explicit Connection(const std::string& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      // SQLite can hand back a handle even when opening fails, and it still has to be closed. The
      // message is copied first because it belongs to the handle.
      sqlite3_close(db_);
      throw DatabaseError("cannot open " + file + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Run("PRAGMA journal_mode=WAL");
    // FULL: a commit is on the disk before the server answers, so an acknowledged save survives a
    // crash of the process or of the machine.
    Run("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, so the REFERENCES clauses are enforced only where
    // it has been turned on.
    Run("PRAGMA foreign_keys=ON");
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Run(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string why = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw DatabaseError(std::string(sql) + ": " + why);
    }
  }

  std::vector<Row> Query(std::string_view sqlText, const std::vector<Value>& params, int64_t* changed) {
    const std::string sql = Dialect(sqlText, false);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
      throw DatabaseError("prepare: " + std::string(sqlite3_errmsg(db_)) + " in " + sql);
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    for (size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const Value& v = params[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::monostate>(v)) rc = sqlite3_bind_null(stmt, at);
      else if (const auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(stmt, at, *n);
      else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, at, *d);
      else if (const auto* s = std::get_if<std::string>(&v)) {
        CheckStoredText(*s);
        rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        const auto& b = std::get<Blob>(v).bytes;
        rc = sqlite3_bind_blob(stmt, at, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) throw DatabaseError("bind: " + std::string(sqlite3_errmsg(db_)));
    }
    std::vector<Row> rows;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw DatabaseError("step: " + std::string(sqlite3_errmsg(db_)) + " in " + sql);
      Row row;
      const int columns = sqlite3_column_count(stmt);
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
            break;
          case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(stmt, c));
            break;
          case SQLITE_TEXT:
            row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
            break;
          case SQLITE_BLOB: {
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, c));
            row.emplace_back(Blob{std::vector<uint8_t>(data, data + sqlite3_column_bytes(stmt, c))});
            break;
          }
          default:
            row.emplace_back(std::monostate{});
        }
      }
      rows.push_back(std::move(row));
    }
    if (changed) *changed = sqlite3_changes64(db_);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Lends a connection to the work callback. It neither begins nor ends anything: RunInTransaction
// or WriteGroup does that around it, and it must not outlive the callback.
class SqliteTransaction final : public Transaction {
 public:
  explicit SqliteTransaction(Connection& c) : c_(c) {}
  std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
    return c_.Query(sql, params, nullptr);
  }
  int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
    int64_t changed = 0;
    c_.Query(sql, params, &changed);
    return changed;
  }

 private:
  Connection& c_;
};

// Used for reads. All queries of one work see the same snapshot, which a plain BEGIN takes at the
// first read. BEGIN stands outside the try because a failed one leaves nothing to roll back.
void RunInTransaction(Connection& c, const char* begin, const std::function<void(Transaction&)>& work) {
  c.Run(begin);
  try {
    SqliteTransaction tx(c);
    work(tx);
    c.Run("COMMIT");
  } catch (...) {
    try {
      c.Run("ROLLBACK");
    } catch (const DatabaseError&) {
      // The transaction is gone already (SQLite rolls back on some errors by itself).
    }
    // Rethrows the error of the work or the COMMIT, not one from the ROLLBACK.
    throw;
  }
}

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(std::string file) : file_(std::move(file)) {
    // Owner-only from the first byte, and made so when it was not: the file holds password hashes.
    // SQLite gives its journal files the same mode.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw DatabaseError("cannot create " + file_ + ": " + std::strerror(errno));
    struct stat st{};
    const bool tightened = ::fstat(fd, &st) == 0 && ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 0700) == 0);
    const int error = errno;
    ::close(fd);
    if (!tightened) throw DatabaseError("cannot make " + file_ + " owner-only: " + std::strerror(error));
    writer_ = std::make_unique<Connection>(file_);
  }

  // A write may run on another caller's thread, so work must not depend on thread-local state. It
  // must not start a second write through Transact either: that call would wait for the group it
  // is itself part of.
  void Transact(bool write, const std::function<void(Transaction&)>& work) override {
    if (write) {
      Write(work);
      return;
    }
    std::unique_ptr<Connection> reader = TakeReader();
    try {
      RunInTransaction(*reader, "BEGIN", work);
    } catch (...) {
      // The transaction has ended by now, so the connection can serve the next read even after a
      // failure.
      GiveBack(std::move(reader));
      throw;
    }
    GiveBack(std::move(reader));
  }
  const char* Engine() const override { return "sqlite"; }

 private:
  std::unique_ptr<Connection> TakeReader() {
    std::unique_lock lock(readersMutex_);
    readerFree_.wait(lock, [&] { return !idle_.empty() || open_ < kReaders; });
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
    // The place is counted before the lock is released, so threads opening connections at the same
    // time cannot exceed kReaders. A failed open gives the place back and wakes one waiter.
    ++open_;
    lock.unlock();
    try {
      return std::make_unique<Connection>(file_);
    } catch (...) {
      std::lock_guard relock(readersMutex_);
      --open_;
      readerFree_.notify_one();
      throw;
    }
  }
  void GiveBack(std::unique_ptr<Connection> c) {
    std::lock_guard lock(readersMutex_);
    idle_.push_back(std::move(c));
    readerFree_.notify_one();
  }

  // Lives on the stack of the thread inside Write, which stays there until done is set, so the
  // queue and the group can hold plain pointers.
  struct WriteJob {
    const std::function<void(Transaction&)>* work;
    std::exception_ptr error;
    bool done = false;
  };

  // Queues the write; whoever finds no group being written writes the queue as one group.
  void Write(const std::function<void(Transaction&)>& work) {
    WriteJob job{&work, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&job);
    // While A writes, B and C queue up and wait. The first to wake then writes both, and the other
    // finds its job done. In a long queue a thread may write a group without its own job, and so
    // it goes round again.
    while (!job.done) {
      if (writing_) {
        written_.wait(lock);
        continue;
      }
      writing_ = true;
      std::vector<WriteJob*> group;
      while (!queue_.empty() && group.size() < kMaxGroup) {
        group.push_back(queue_.front());
        queue_.pop_front();
      }
      // The lock is free during the disk work, which lets later writes queue up and form the next
      // group.
      lock.unlock();
      WriteGroup(group);
      lock.lock();
      for (WriteJob* j : group) j->done = true;
      writing_ = false;
      // Wakes everyone: the callers in this group can return, and one of the others must lead the
      // next.
      written_.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
  }

  // Reports through each job's error and never throws for a failed write, because the leading
  // thread still has to mark the group done.
  void WriteGroup(const std::vector<WriteJob*>& group) {
    Connection& c = *writer_;
    try {
      c.Run("BEGIN IMMEDIATE");
    } catch (...) {
      for (WriteJob* j : group) j->error = std::current_exception();
      return;
    }
    for (WriteJob* j : group) {
      try {
        c.Run("SAVEPOINT one_write");
        SqliteTransaction tx(c);
        (*j->work)(tx);
        c.Run("RELEASE one_write");
      } catch (...) {
        j->error = std::current_exception();
        try {
          // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE after
          // it. If the second of three writes throws, the first and third still reach the COMMIT.
          c.Run("ROLLBACK TO one_write");
          c.Run("RELEASE one_write");
        } catch (const DatabaseError&) {
        }
      }
    }
    try {
      c.Run("COMMIT");
    } catch (...) {
      // Without the COMMIT no write counts, so those that had succeeded fail too; the others keep
      // their own error.
      for (WriteJob* j : group)
        if (!j->error) j->error = std::current_exception();
      try {
        c.Run("ROLLBACK");
      } catch (const DatabaseError&) {
      }
    }
  }

  std::string file_;
  std::unique_ptr<Connection> writer_;
  std::mutex queueMutex_;
  std::condition_variable written_;
  std::deque<WriteJob*> queue_;
  // Guarded by queueMutex_; the thread that sets it is the only one to use writer_ until it clears
  // it.
  bool writing_ = false;
  std::mutex readersMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<Connection>> idle_;
  // Connections idle, in use or being opened, guarded by readersMutex_.
  size_t open_ = 0;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& file) {
  return std::make_unique<SqliteDatabase>(file);
}

}  // namespace server
