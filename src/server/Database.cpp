#include "server/Database.hpp"

namespace server {

int64_t AsInt(const Value& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  // Cut toward zero, 2.9 to 2. PostgreSQL returns a SUM over BIGINT as NUMERIC, which arrives here
  // as a double.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  throw DatabaseError("a column is not a whole number");
}

double AsDouble(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  throw DatabaseError("a column is not a number");
}

std::string AsText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (std::holds_alternative<std::monostate>(v)) return {};
  throw DatabaseError("a column is not a text");
}

std::vector<uint8_t> AsBytes(const Value& v) {
  if (const auto* b = std::get_if<Blob>(&v)) return b->bytes;
  if (std::holds_alternative<std::monostate>(v)) return {};
  throw DatabaseError("a column is not bytes");
}

std::string Dialect(std::string_view sql, bool postgres) {
  struct Word {
    std::string_view name, sqlite, postgres;
  };
  static constexpr Word kWords[] = {
      {"{id}", "INTEGER PRIMARY KEY AUTOINCREMENT", "BIGSERIAL PRIMARY KEY"},
      {"{blob}", "BLOB", "BYTEA"},
      {"{real}", "REAL", "DOUBLE PRECISION"},
      {"{for_update}", "", "FOR UPDATE"},
  };
  std::string out;
  int parameter = 0;
  for (size_t i = 0; i < sql.size();) {
    if (sql[i] == '?' && postgres) {
      out += '$' + std::to_string(++parameter);
      ++i;
      continue;
    }
    bool replaced = false;
    for (const Word& word : kWords) {
      if (sql.substr(i, word.name.size()) == word.name) {
        out += postgres ? word.postgres : word.sqlite;
        i += word.name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += sql[i++];
  }
  return out;
}

bool IsPostgresAddress(std::string_view address) {
  return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> OpenDatabase(const std::string& address, const PostgresOptions& postgres) {
  if (IsPostgresAddress(address)) return OpenPostgres(address, postgres);
  return OpenSqlite(address);
}

void CheckStoredText(const std::string& text) {
  // libpq would cut the text at the NUL and SQLite would keep it: both would store something else
  // than was asked, and two spellings would name one thing.
  if (text.find('\0') != std::string::npos) throw DatabaseError("a text holds a NUL byte");
}

}  // namespace server
