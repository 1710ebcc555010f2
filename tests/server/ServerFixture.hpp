/*
 * Gives a test a database of its own, a server running on a background thread and a blocking
 * client for it. ScratchDatabase makes the address; RunningServer opens it, migrates the store,
 * binds a port and serves until Stop, and its request helpers go through SendTo over loopback
 * HTTP. ServerTest joins the two for suites that take an Engine: SetUp makes the database, and the
 * test calls Start when it has its configuration. The fixture declares the server after the
 * database, so the server is destroyed first and the database is dropped when nothing serves from
 * it.
 */
#pragma once
// A services server in this process, over a fresh database of either engine: an SQLite file in a
// temporary folder, or a new database in the scratch PostgreSQL cluster that ctest starts
// (tests/server/pg_cluster.sh; its address in ORBALUNE_PG_URL_FILE).
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "../app/TempDir.hpp"
#include "platform/Base64.hpp"
#include "server/Crypto.hpp"
#include "server/Database.hpp"
#include "server/ServicesServer.hpp"
#include "server/Store.hpp"
#include "services/SaveEntryCodec.hpp"

namespace servertest {

using nlohmann::json;

enum class Engine { Sqlite, Postgres };

// GoogleTest finds this by the namespace of Engine, so a failing parameter is shown by its name.
inline void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL"); }

// GoogleTest accepts only letters, digits and underscores in this part of a test's name.
inline std::string EngineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// A file that cannot be opened reads as an empty string. PostgresAdminUrl takes that as no
// cluster, and a caller may read a file that need not exist.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The cluster's admin address, or empty.
inline std::string PostgresAdminUrl() {
  // Line ends left on the address would become part of the database name when libpq parses it.
  std::string url = ReadAll(ORBALUNE_PG_URL_FILE);
  while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
  return url;
}

// Runs SQL on a connection of its own. Just a plain command status passes, so a SELECT that
// returns rows counts as a failure. The ASSERT macros need a void function and leave this function
// only; the caller carries on.
inline void PgExec(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PGresult* r = PQexec(c, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // libpq owns the message and frees it with the connection, so it is copied before PQfinish.
  const std::string why = PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
  ASSERT_TRUE(ok) << sql << ": " << why;
}

// A fresh database of the engine: its address for OpenDatabase, dropped again when this goes.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(Engine engine) : engine_(engine) {
    if (engine == Engine::Sqlite) {
      address_ = (dir_.path() / "services.db").string();
      return;
    }
    admin_ = PostgresAdminUrl();
    // The address and the name both stay empty here: Ready then says no, and the destructor has
    // nothing to drop.
    if (admin_.empty()) return;
    static std::atomic<int> counter{0};
    // The process id keeps test processes apart, the counter the databases within one process, for
    // example t_4711_2.
    name_ = "t_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    PgExec(admin_, "CREATE DATABASE " + name_);
    // Swaps the last part of the admin address: one ending in /postgres now ends in /t_4711_2, on
    // the same host and user.
    address_ = admin_.substr(0, admin_.rfind('/') + 1) + name_;
  }
  // FORCE ends sessions still connected to the database, which would otherwise make the DROP fail.
  // An SQLite database has no name here and is skipped.
  ~ScratchDatabase() {
    if (!name_.empty()) PgExec(admin_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  bool Ready() const { return !address_.empty(); }
  const std::string& Address() const { return address_; }
  const std::filesystem::path& Dir() const { return dir_.path(); }
  Engine engine() const { return engine_; }

 private:
  Engine engine_;
  apptest::TempDir dir_;
  std::string admin_, name_, address_;
};

struct Answer {
  int status = 0;
  json body;
  httplib::Headers headers;
};

// One request to a server on this machine; status 0 when nothing answered.
inline Answer SendTo(int port, const std::string& method, const std::string& path, const std::string& body = "",
                     const std::string& token = "", httplib::Headers headers = {}) {
  // Each call has its own client, so test threads can send at once without sharing a connection.
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(20, 0);
  client.set_tcp_nodelay(true);
  // Without a token no header is added, which lets a caller pass an Authorization header of its
  // own.
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Result r = method == "GET"      ? client.Get(path, headers)
                      : method == "POST"   ? client.Post(path, headers, body, "application/json")
                      : method == "PUT"    ? client.Put(path, headers, body, "application/json")
                      : method == "DELETE" ? client.Delete(path, headers, body, "application/json")
                                           : client.Options(path, headers);
  Answer a;
  if (!r) return a;
  a.status = r->status;
  a.headers = r->headers;
  // With exceptions off, a body that is not JSON, such as the empty one of a 204, becomes a
  // discarded value.
  a.body = json::parse(r->body, nullptr, false);
  return a;
}

// A running server and a client of it.
class RunningServer {
 public:
  // Migrates before it binds, so no request meets a database without its tables. The port is known
  // before the thread starts.
  RunningServer(const std::string& address, server::ServerConfig config = Loose()) {
    server::InitCrypto();
    db_ = server::OpenDatabase(address);
    store_ = std::make_unique<server::Store>(*db_);
    store_->Migrate();
    // Port 8090 is swapped for 0, where the system picks a free port, so servers do not collide;
    // another port is kept.
    config.port = config.port == 8090 ? 0 : config.port;
    server_ = std::make_unique<server::ServicesServer>(config, *store_, log_);
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~RunningServer() { Stop(); }
  // Can be called again: the destructor finds no server after an earlier Stop. The thread is
  // joined before the server it runs is freed. The store and the log stay usable afterwards.
  void Stop() {
    if (!server_) return;
    server_->Stop();
    thread_.join();
    server_.reset();
  }

  // No rate limits in the way of a test that is not about them.
  static server::ServerConfig Loose() {
    server::ServerConfig c;
    c.port = 0;
    c.addressRate = c.accountRate = c.signInRate = 0;
    c.threads = 8;
    return c;
  }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const { return log_.str(); }
  // Whether the log has a line (one JSON object) of that request and answer.
  bool Logged(const std::string& method, const std::string& path, int status) const {
    std::istringstream lines(Log());
    for (std::string text; std::getline(lines, text);) {
      // A line that is not JSON parses to a discarded value, which the object check passes over.
      const json line = json::parse(text, nullptr, false);
      if (line.is_object() && line.value("method", "") == method && line.value("path", "") == path &&
          line.value("status", 0) == status)
        return true;
    }
    return false;
  }
  server::Store& store() { return *store_; }

  Answer Send(const std::string& method, const std::string& path, const std::string& body = "",
              const std::string& token = "", httplib::Headers headers = {}) {
    return SendTo(port_, method, path, body, token, std::move(headers));
  }
  Answer Json(const std::string& method, const std::string& path, const json& body, const std::string& token = "") {
    return Send(method, path, body.dump(), token);
  }

  // A new account's token.
  std::string NewAccount(const std::string& name, const std::string& password = "a good password") {
    Answer a = Json("POST", "/v1/accounts", {{"name", name}, {"password", password}});
    EXPECT_EQ(a.status, 201) << a.body.dump();
    return a.status == 201 ? a.body["token"].get<std::string>() : std::string();
  }

  // Opens the saved game and commits bytes on top of what was opened; the answer.
  Answer Save(const std::string& token, const std::vector<uint8_t>& bytes, int64_t playedMs,
              std::optional<int64_t> base = std::nullopt) {
    // Without a base the current version is fetched first, so the commit follows on from it. A
    // test passes a base to act as a device that opened an older version.
    if (!base) base = Send("GET", "/v1/saves/Orbalune", "", token).body.value("version", int64_t{0});
    return Json("PUT", "/v1/saves/Orbalune",
                {{"base_version", *base}, {"played_ms", playedMs}, {"description", "Saved game at test"},
                 {"data", eng::Base64Encode(bytes)}},
                token);
  }
  std::vector<uint8_t> Stored(const std::string& token) {
    Answer a = Send("GET", "/v1/saves/Orbalune/data", "", token);
    EXPECT_EQ(a.status, 200);
    return eng::Base64Decode(a.body.value("data", "")).value_or(std::vector<uint8_t>{});
  }

 private:
  // Each object is built from ones declared above it, and destruction runs the other way round.
  std::ostringstream log_;
  std::unique_ptr<server::Database> db_;
  std::unique_ptr<server::Store> store_;
  std::unique_ptr<server::ServicesServer> server_;
  std::thread thread_;
  int port_ = 0;
};

// The bytes of a record the game would write, told apart by its money.
inline std::vector<uint8_t> Record(double money, int32_t stones = 0) {
  SaveEntry entry;
  entry.Version = 160;
  entry.Money = money;
  entry.Stone = stones;
  entry.QuestCoolCur = std::vector<float>(5, 0.0f);
  entry.AddonLev = std::vector<int32_t>(16, 0);
  entry.SuperLevels = std::vector<int32_t>(5, 0);
  return EncodeSaveEntry(entry);
}

// Bytes that do not decode give -1, an amount no test here stores.
inline double MoneyOf(const std::vector<uint8_t>& bytes) {
  const SaveEntryDecoded decoded = DecodeSaveEntry(bytes);
  const auto* entry = std::get_if<SaveEntry>(&decoded);
  return entry ? entry->Money : -1;
}

// Each test of a suite against both engines.
class ServerTest : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<ScratchDatabase>(GetParam());
    ASSERT_TRUE(db_->Ready()) << "no PostgreSQL cluster: ctest starts one (fixture server_pg); by hand: "
                                 "tests/server/pg_cluster.sh start build/default/pg-test";
  }
  // A second call builds the new server before the old one is destroyed, so stop or reset the old
  // one first. References to the old one are then dangling.
  RunningServer& Start(server::ServerConfig config = RunningServer::Loose()) {
    server_ = std::make_unique<RunningServer>(db_->Address(), config);
    return *server_;
  }
  std::unique_ptr<ScratchDatabase> db_;
  std::unique_ptr<RunningServer> server_;
};

}  // namespace servertest
