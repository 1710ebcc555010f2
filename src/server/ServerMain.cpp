/*
 * Turns a command line and an optional TOML file into a running server, or into one backup or
 * restore of an SQLite file. Options are declared first and parsed once; the two subcommands then
 * leave early, before the listening address is checked or the crypto library started. Serving goes
 * on in a fixed order: crypto, database password, migration over a connection of its own, the
 * lasting connections, the bind, the port file and at last the run, which lasts until a signal.
 * Failures become exit statuses here.
 */
#include "server/ServerMain.hpp"

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <ostream>
#include <thread>

#include "server/Crypto.hpp"
#include "server/DatabaseSecrets.hpp"
#include "server/ServicesServer.hpp"
#include "server/SqliteBackup.hpp"
#include "server/TomlConfig.hpp"

namespace server {
namespace {

// Splits at the last colon, so an IPv6 address keeps its own: "[::1]:8090" gives host "::1" and
// port 8090. Five digits at most keep std::stoi from overflowing; 70000 gets that far and fails at
// the return, with the config already written, so a caller must stop on false.
bool SplitListen(const std::string& text, ServerConfig& config) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  config.host = host;
  config.port = std::stoi(port);
  return config.port <= 65535;
}

constexpr int kMigrationDeadlineMs = 10 * 60 * 1000;

// An empty backupFile means restore, so the caller must have parsed one of the two subcommands.
// Gives 2 for a PostgreSQL address, which is a usage error, and 1 when the copying throws.
int BackupOrRestore(const std::string& db, const std::string& backupFile, const std::string& restoreFile,
                    std::ostream& out, std::ostream& err) {
  if (IsPostgresAddress(db)) {
    err << "orbalune-services: backup and restore are for SQLite; for PostgreSQL use pg_dump and pg_restore (README)\n";
    return 2;
  }
  try {
    if (!backupFile.empty()) {
      BackupSqlite(db, backupFile);
      out << "orbalune-services: " << db << " copied to " << backupFile << "\n";
    } else {
      RestoreSqlite(restoreFile, db);
      out << "orbalune-services: " << db << " restored from " << restoreFile << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    err << "orbalune-services: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int ServerMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ServerConfig config;
  std::string listen = "127.0.0.1:8090", db, portFile, passwordFile, backupFile, restoreFile;
  CLI::App app("Orbalune's game services: accounts, the saved game, leaderboards and achievements over HTTP.",
               "orbalune-services");
  app.add_option("--listen", listen, "Address and port to serve on (port 0: any free port)")
      ->type_name("ADDR:PORT")
      ->capture_default_str();
  app.config_formatter(std::make_shared<TomlConfig>());
  // A key in the file that matches no option stops the start, so a misspelt setting is noticed.
  app.allow_config_extras(CLI::config_extras_mode::error);
  app.set_config("--config", kDefaultConfigFile, "Settings as TOML, one key per long flag (flags win over it)")
      ->type_name("FILE");
  app.add_option("--db", db, "An SQLite file, or a postgresql://USER@HOST:PORT/DB address (without its password)")
      ->type_name("FILE|URL")
      ->required();
  app.add_option("--db-password-file", passwordFile,
                 "PostgreSQL's password, the first line of FILE (else ORBALUNE_DB_PASSWORD, PGPASSWORD or ~/.pgpass)")
      ->type_name("FILE");
  app.add_option("--tls-cert", config.tlsCert, "TLS certificate (PEM); with --tls-key, serves HTTPS")->type_name("FILE");
  app.add_option("--tls-key", config.tlsKey, "TLS private key (PEM)")->type_name("FILE");
  app.add_option("--allow-origin", config.allowOrigins,
                 "A web page's origin allowed to call the API (pages of this machine always are)")
      ->type_name("ORIGIN");
  app.add_option("--rate-address", config.addressRate, "Requests a second per client address (0: no limit)")
      ->capture_default_str();
  app.add_option("--rate-account", config.accountRate, "Requests a second per account (0: no limit)")->capture_default_str();
  app.add_option("--rate-signin", config.signInRate,
                 "Sign-ins, new accounts and link codes a second per address (0: no limit)")
      ->capture_default_str();
  app.add_option("--history", config.historyLimit, "Old versions kept per saved game")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--threads", config.threads, "Database workers (requests at the database at once)")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--server-name", config.serverNames,
                 "A name the server answers to (Host header); others get 421. Loopback addresses always pass")
      ->type_name("NAME");
  app.add_option("--max-connections", config.http.maxConnections, "Connections open at once")
      ->check(CLI::Range(1, 1'000'000))
      ->capture_default_str();
  app.add_option("--max-connections-per-address", config.http.maxConnectionsPerAddress,
                 "Connections open at once from one client address (raise it behind a proxy)")
      ->check(CLI::Range(1, 1'000'000))
      ->capture_default_str();
  app.add_option("--port-file", portFile, "Write the port served on to FILE once listening")->type_name("FILE");
  // The flags of the server apply to these too (--db, --config), after the word as well as before it.
  app.fallthrough();
  CLI::App* backup = app.add_subcommand("backup", "Copy the SQLite database to FILE while it serves (PostgreSQL: pg_dump)");
  backup->add_option("FILE", backupFile, "The copy (written owner-only)")->required();
  CLI::App* restore = app.add_subcommand("restore", "Replace the SQLite database with a copy made by backup (server stopped)");
  restore->add_option("FILE", restoreFile, "The copy")->required()->check(CLI::ExistingFile);
  // No subcommand means serve; two at once are refused.
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError, with exit code 0; the library's other codes
    // become 2.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }
  if (const auto refused = PasswordOnCommandLine(db, argc, argv)) {
    err << "orbalune-services: " << *refused << "\n";
    return 2;
  }
  if (backup->parsed() || restore->parsed()) return BackupOrRestore(db, backupFile, restoreFile, out, err);
  if (!SplitListen(listen, config)) {
    err << "orbalune-services: --listen " << listen << ": expected ADDR:PORT, for example 127.0.0.1:8090\n";
    return 2;
  }
  // Bursts scale with the rates.
  config.addressBurst = config.addressRate * 4;
  config.accountBurst = config.accountRate * 4;
  // The floor lets a few people behind one address sign in together even at a low rate: 0.5 a
  // second would give a burst of 2 and gets 20, while 10 a second gives 40.
  config.signInBurst = std::max(20.0, config.signInRate * 4);
  if (!InitCrypto()) {
    err << "orbalune-services: libsodium cannot start (no randomness?)\n";
    return 1;
  }
  try {
    PostgresOptions postgres;
    postgres.password = DatabasePassword(passwordFile);
    // Migrating a large database may take longer than a request may wait: one connection of its own.
    PostgresOptions migrating = postgres;
    migrating.connections = 1;
    migrating.deadlineMs = kMigrationDeadlineMs;
    // The store and its connection are temporaries, gone at the end of this statement, so the
    // migration's long deadline does not carry over to the connections that serve requests.
    const int schema = Store(*OpenDatabase(db, migrating)).Migrate();
    std::unique_ptr<Database> database = OpenDatabase(db, postgres);
    Store store(*database);
    // Declared after the store and the database it uses, hence destroyed before them, also when
    // something below throws.
    ServicesServer services(config, store, err);
    // The port really bound, which differs from the configured one when that is 0.
    const int port = services.Bind();
    const bool tls = config.tlsCert.has_value();
    // An IPv6 host gets back the brackets SplitListen took off, since a URL needs them.
    const std::string host = config.host.find(':') != std::string::npos ? "[" + config.host + "]" : config.host;
    out << "orbalune-services: " << (tls ? "https://" : "http://") << host << ":" << port << " (" << database->Engine()
        << ", schema " << schema << ")" << std::endl;
    // Written after the bind and renamed into place, so a script waiting for the file finds the
    // whole number in it, not an empty file.
    if (!portFile.empty()) {
      std::ofstream(portFile + ".tmp") << port << "\n";
      std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    }
    // Writing to a connection the client has closed would otherwise end the process; ignored, the
    // signal leaves an error from the write.
    std::signal(SIGPIPE, SIG_IGN);
    services.Run({SIGINT, SIGTERM});
    out << "orbalune-services: stopped" << std::endl;
    return 0;
  } catch (const std::exception& e) {
    err << "orbalune-services: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace server
