#include "server/ServicesServer.hpp"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "platform/Base64.hpp"
#include "server/Crypto.hpp"
#include "server/Leaderboards.hpp"
#include "server/PasswordPolicy.hpp"
#include "server/TextRules.hpp"
#include "services/SaveEntryCodec.hpp"

namespace server {
namespace {

using nlohmann::json;

constexpr const char* kSavedGameName = "Orbalune";
constexpr size_t kMaxPassword = 256;
constexpr size_t kMaxDescription = 256;
constexpr int kMaxBoards = 16, kMaxAchievements = 64, kMaxLinkCodes = 3, kMaxTop = 100;
constexpr int64_t kMaxPlayedMs = 10LL * 366 * 24 * 3600 * 1000;
constexpr int64_t kMaxScore = 1LL << 53;  // exact in a JSON number

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Scores order ties by when they were reached, finer than a second.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool IsAccountName(const std::string& name) {
  if (name.size() < 3 || name.size() > 32) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool IsEntryId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// A refusal of the request: the status and a short machine-readable code.
struct Refusal {
  int status;
  std::string code;
  std::string message;
};

[[noreturn]] void Refuse(int status, std::string code, std::string message) {
  throw Refusal{status, std::move(code), std::move(message)};
}

json Body(const httplib::Request& req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) Refuse(400, "bad_json", "the body must be a JSON object");
  return body;
}

std::string TextField(const json& body, const char* key, size_t maxBytes) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) Refuse(400, "bad_input", std::string(key) + " must be a text");
  std::string text = it->get<std::string>();
  if (text.size() > maxBytes) Refuse(400, "bad_input", std::string(key) + " is too long");
  if (HasControlCharacter(text)) Refuse(400, "bad_input", std::string(key) + " holds a control character");
  return text;
}

int64_t WholeField(const json& body, const char* key, int64_t low, int64_t high) {
  const auto it = body.find(key);
  if (it == body.end() || !(it->is_number_integer() || it->is_number_unsigned()))
    Refuse(400, "bad_input", std::string(key) + " must be a whole number");
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high))
    Refuse(400, "bad_input", std::string(key) + " is out of range");
  const int64_t value = it->get<int64_t>();
  if (value < low || value > high) Refuse(400, "bad_input", std::string(key) + " is out of range");
  return value;
}

json SavedGameJson(const Store::SavedGame& game) {
  return {{"name", kSavedGameName},     {"exists", game.version > 0},        {"version", game.version},
          {"played_ms", game.playedMs}, {"description", game.description}, {"saved_at", game.savedAt}};
}

std::string OriginHost(const std::string& origin) {
  const size_t scheme = origin.find("://");
  if (scheme == std::string::npos) return {};
  std::string rest = origin.substr(scheme + 3);
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
  }
  return rest.substr(0, rest.find(':'));
}

}  // namespace

bool ServicesServer::IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.x.y.z, written as an address (not a name that starts that way).
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

struct ServicesServer::Impl {
  ServerConfig config;
  Store& store;
  std::ostream& log;
  std::mutex logMutex;
  std::unique_ptr<httplib::Server> http;
  RateLimiter byAddress, byAccount, signIns;

  Impl(ServerConfig c, Store& s, std::ostream& l)
      : config(std::move(c)),
        store(s),
        log(l),
        byAddress(config.addressRate, config.addressBurst),
        byAccount(config.accountRate, config.accountBurst),
        signIns(config.signInRate, config.signInBurst, &store) {}

  bool AllowedOrigin(const std::string& origin) const {
    for (const std::string& allowed : config.allowOrigins)
      if (allowed == origin) return true;
    return origin.rfind("http://", 0) == 0 && IsLoopbackHost(OriginHost(origin));
  }

  void Cors(const httplib::Request& req, httplib::Response& res) const {
    const std::string origin = req.get_header_value("Origin");
    if (origin.empty() || !AllowedOrigin(origin)) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
  }

  static void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  // The signed-in account of the request, or a refusal. Also its per-account rate.
  Store::Account Authenticated(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0 ||
        header.size() > kBearer.size() + 128)
      Refuse(401, "unauthorized", "sign in first");
    const std::string token = header.substr(kBearer.size());
    const int64_t now = Now();
    std::optional<Store::Account> account = store.AccountOfToken(Digest(token), now, now - config.tokenIdleSeconds);
    if (!account) Refuse(401, "unauthorized", "the token is not valid");
    if (!byAccount.Allow("account:" + std::to_string(account->id)))
      Refuse(429, "rate_limited", "too many requests for this account");
    return *account;
  }

  void LimitSignIns(const httplib::Request& req) {
    if (!signIns.Allow("signin:" + req.remote_addr)) Refuse(429, "rate_limited", "too many attempts; wait a little");
  }

  json IssueToken(int64_t accountId, const std::string& name) {
    const std::string token = NewToken();
    store.AddToken(Digest(token), accountId, Now());
    return {{"token", token}, {"account", name}};
  }

  // --- handlers ---

  void CreateAccount(const httplib::Request& req, httplib::Response& res) {
    LimitSignIns(req);
    const json body = Body(req);
    const std::string name = TextField(body, "name", 64);
    const std::string password = TextField(body, "password", kMaxPassword);
    if (!IsAccountName(name))
      Refuse(400, "bad_name", "a name is 3 to 32 letters, digits, '_', '-' or '.'");
    if (const auto problem = PasswordProblem(password, name)) Refuse(400, "weak_password", *problem);
    const std::optional<int64_t> id = store.CreateAccount(name, HashPassword(password), Now());
    if (!id) Refuse(409, "name_taken", "that name is taken");
    Reply(res, 201, IssueToken(*id, name));
  }

  void SignIn(const httplib::Request& req, httplib::Response& res) {
    LimitSignIns(req);
    const json body = Body(req);
    const std::string name = TextField(body, "name", 64);
    const std::string password = TextField(body, "password", kMaxPassword);
    // Guessing one account's password from many addresses meets this limit too.
    if (!signIns.Allow("signin-account:" + Store::NameKey(name))) Refuse(429, "rate_limited", "too many attempts; wait a little");
    const std::optional<Store::Account> account = store.FindAccount(name);
    // An unknown name costs the same hash as a wrong password, so the answer's time tells nothing.
    static const std::string kDummy = HashPassword("not a password of anyone");
    const bool ok = VerifyPassword(password, account ? account->passwordHash : kDummy) && account;
    if (!ok) Refuse(401, "bad_credentials", "wrong name or password");
    Reply(res, 200, IssueToken(account->id, account->name));
  }

  void SignOut(const httplib::Request& req, httplib::Response& res) {
    Authenticated(req);
    store.RevokeToken(Digest(req.get_header_value("Authorization").substr(7)));
    res.status = 204;
  }

  void SignOutEverywhere(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    Reply(res, 200, {{"revoked", store.RevokeAllTokens(account.id)}});
  }

  // The current password again, for what a stolen token alone must not do.
  Store::Account Reauthenticated(const httplib::Request& req, const json& body) {
    const Store::Account account = Authenticated(req);
    LimitSignIns(req);
    const std::string password = TextField(body, "password", kMaxPassword);
    const std::optional<Store::Account> stored = store.FindAccount(account.name);
    if (!stored || !VerifyPassword(password, stored->passwordHash))
      Refuse(403, "bad_credentials", "the current password is wrong");
    return account;
  }

  void ChangePassword(const httplib::Request& req, httplib::Response& res) {
    const json body = Body(req);
    const Store::Account account = Reauthenticated(req, body);
    const std::string password = TextField(body, "new_password", kMaxPassword);
    if (const auto problem = PasswordProblem(password, account.name)) Refuse(400, "weak_password", *problem);
    // Every other device signs in again; this one stays.
    store.ChangePassword(account.id, HashPassword(password), Digest(req.get_header_value("Authorization").substr(7)));
    res.status = 204;
  }

  void DeleteAccount(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Reauthenticated(req, Body(req));
    store.DeleteAccount(account.id);
    res.status = 204;
  }

  void Me(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    Reply(res, 200, {{"account", account.name}});
  }

  void NewLinkCodeFor(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    const std::string code = NewLinkCode();
    const int64_t now = Now();
    if (!store.AddLinkCode(Digest(NormalizeLinkCode(code)), account.id, now + config.linkCodeSeconds, now, kMaxLinkCodes))
      Refuse(429, "too_many_codes", "use or let expire the codes already shown");
    Reply(res, 201, {{"code", code}, {"expires_in", config.linkCodeSeconds}});
  }

  void Link(const httplib::Request& req, httplib::Response& res) {
    LimitSignIns(req);
    const json body = Body(req);
    const std::string code = NormalizeLinkCode(TextField(body, "code", 32));
    std::optional<int64_t> accountId;
    if (!code.empty()) accountId = store.RedeemLinkCode(Digest(code), Now());
    if (!accountId) Refuse(401, "bad_code", "the code is wrong, used or expired");
    // The name for the answer.
    std::string name;
    const std::string token = NewToken();
    store.AddToken(Digest(token), *accountId, Now());
    if (auto account = store.AccountOfToken(Digest(token), Now(), 0)) name = account->name;
    Reply(res, 200, {{"token", token}, {"account", name}});
  }

  static void OnlySavedGame(const httplib::Request& req) {
    if (req.matches[1] != kSavedGameName) Refuse(404, "no_such_saved_game", "the game keeps one saved game, Orbalune");
  }

  void OpenSavedGame(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    Reply(res, 200, SavedGameJson(store.ReadSavedGame(account.id, kSavedGameName, false).value_or(Store::SavedGame{})));
  }

  void ReadSavedGame(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const Store::SavedGame game = store.ReadSavedGame(account.id, kSavedGameName, true).value_or(Store::SavedGame{});
    json body = SavedGameJson(game);
    body["data"] = eng::Base64Encode(game.data);
    Reply(res, 200, body);
  }

  void CommitSavedGame(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const json body = Body(req);
    const int64_t base = WholeField(body, "base_version", 0, INT64_MAX / 2);
    const int64_t played = WholeField(body, "played_ms", 0, kMaxPlayedMs);
    const std::string description = TextField(body, "description", kMaxDescription);
    const std::optional<std::vector<uint8_t>> data =
        eng::Base64Decode(TextField(body, "data", ServicesServer::kMaxBodyBytes));
    if (!data) Refuse(400, "bad_input", "data must be base64");
    if (data->empty() || data->size() > ServicesServer::kMaxSaveBytes)
      Refuse(413, "too_large", "a saved game holds 1 to 8192 bytes");
    // Only a record the game itself can load is stored.
    const SaveEntryDecoded decoded = DecodeSaveEntry(*data);
    if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded))
      Refuse(422, "bad_record", "not a saved game: " + refused->reason);
    const Store::CommitOutcome outcome = store.CommitSavedGame(account.id, kSavedGameName, base, played, description,
                                                               *data, Now(), config.historyLimit);
    json reply = SavedGameJson(outcome.current);
    reply["kept"] = outcome.kept ? "this" : "stored";
    Reply(res, 200, reply);
  }

  void SavedGameHistory(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    json list = json::array();
    for (const Store::HistoryEntry& entry : store.History(account.id, kSavedGameName))
      list.push_back({{"id", entry.id},
                      {"version", entry.version},
                      {"played_ms", entry.playedMs},
                      {"description", entry.description},
                      {"saved_at", entry.savedAt},
                      {"kept", entry.kept}});
    Reply(res, 200, {{"history", list}});
  }

  void RollBack(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const int64_t id = WholeField(Body(req), "id", 1, INT64_MAX);
    const auto game = store.RollBack(account.id, kSavedGameName, id, Now(), config.historyLimit);
    if (!game) Refuse(404, "no_such_version", "no such entry in this saved game's history");
    Reply(res, 200, SavedGameJson(*game));
  }

  static std::string BoardOf(const httplib::Request& req) {
    const std::string board = req.matches[1];
    if (!IsEntryId(board)) Refuse(400, "bad_input", "a leaderboard id is 1 to 64 letters, digits, '_', '-' or '.'");
    if (!FindBoard(board)) Refuse(404, "no_such_leaderboard", "the game has no such leaderboard");
    return board;
  }

  void SubmitScore(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    const std::string board = BoardOf(req);
    const int64_t score = WholeField(Body(req), "score", 0, kMaxScore);
    const Store::ScoreOutcome outcome = store.SubmitScore(
        board, account.id, score, NowMicros(), kMaxBoards,
        [rules = FindBoard(board)](int64_t value, const auto& previous, int64_t now) {
          return Plausible(*rules, value, previous, now);
        });
    if (outcome.implausible) Refuse(422, "implausible_score", "the game cannot reach that score yet");
    if (!outcome.accepted) Refuse(400, "too_many_boards", "this account reports to too many leaderboards");
    Reply(res, 200, {{"best", outcome.best}, {"rank", outcome.rank}});
  }

  void Leaderboard(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    const std::string board = BoardOf(req);
    int limit = 10;
    if (req.has_param("top")) {
      const std::string text = req.get_param_value("top");
      if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        Refuse(400, "bad_input", "top is a number from 1 to 100");
      limit = std::stoi(text);
      if (limit < 1 || limit > kMaxTop) Refuse(400, "bad_input", "top is a number from 1 to 100");
    }
    json entries = json::array();
    for (const Store::Ranked& r : store.Top(board, limit))
      entries.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}});
    json me = nullptr;
    if (auto mine = store.RankOf(board, account.id)) me = {{"rank", mine->rank}, {"name", mine->name}, {"score", mine->score}};
    Reply(res, 200, {{"board", board}, {"entries", entries}, {"me", me}, {"count", store.Entries(board)}});
  }

  void ReportProgress(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    const std::string id = req.matches[1];
    if (!IsEntryId(id)) Refuse(400, "bad_input", "an achievement id is 1 to 64 letters, digits, '_', '-' or '.'");
    const json body = Body(req);
    const auto it = body.find("percent");
    if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>()))
      Refuse(400, "bad_input", "percent must be a number");
    const double percent = std::clamp(it->get<double>(), 0.0, 100.0);
    const std::optional<double> kept = store.ReportProgress(account.id, id, percent, Now(), kMaxAchievements);
    if (!kept) Refuse(400, "too_many_achievements", "this account reports too many achievements");
    Reply(res, 200, {{"id", id}, {"percent", *kept}, {"unlocked", *kept >= 100}});
  }

  void ListAchievements(const httplib::Request& req, httplib::Response& res) {
    const Store::Account account = Authenticated(req);
    json list = json::array();
    for (const auto& [id, percent] : store.Achievements(account.id))
      list.push_back({{"id", id}, {"percent", percent}, {"unlocked", percent >= 100}});
    Reply(res, 200, {{"achievements", list}});
  }

  // --- plumbing ---

  using Member = void (Impl::*)(const httplib::Request&, httplib::Response&);

  httplib::Server::Handler Wrap(Member member) {
    return [this, member](const httplib::Request& req, httplib::Response& res) {
      const auto start = std::chrono::steady_clock::now();
      try {
        if (!byAddress.Allow("addr:" + req.remote_addr)) Refuse(429, "rate_limited", "too many requests");
        (this->*member)(req, res);
      } catch (const Refusal& refusal) {
        if (refusal.status == 429) res.set_header("Retry-After", "1");
        if (refusal.status == 401) res.set_header("WWW-Authenticate", "Bearer");
        Reply(res, refusal.status, {{"error", refusal.code}, {"message", refusal.message}});
      } catch (const DatabaseUnavailable& e) {
        Line("error", req, e.what());
        res.set_header("Retry-After", "2");
        Reply(res, 503, {{"error", "unavailable"}, {"message", "the server cannot do that now; try again soon"}});
      } catch (const std::exception& e) {
        Line("error", req, e.what());
        Reply(res, 500, {{"error", "internal"}, {"message", "the server could not do that now"}});
      }
      Cors(req, res);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      char timing[32];
      std::snprintf(timing, sizeof timing, "%d %.1fms", res.status, ms);
      Line("request", req, timing);
    };
  }

  // One line of the log. Never the body, the query or the headers: they carry passwords and tokens.
  void Line(const char* kind, const httplib::Request& req, const std::string& what) {
    std::lock_guard lock(logMutex);
    log << kind << " " << req.remote_addr << " " << req.method << " " << req.path << " " << what << "\n";
    log.flush();
  }

  void Routes() {
    httplib::Server& s = *http;
    s.Post("/v1/accounts", Wrap(&Impl::CreateAccount));
    s.Post("/v1/sessions", Wrap(&Impl::SignIn));
    s.Delete("/v1/sessions/current", Wrap(&Impl::SignOut));
    s.Delete("/v1/sessions", Wrap(&Impl::SignOutEverywhere));
    s.Get("/v1/me", Wrap(&Impl::Me));
    s.Put("/v1/account/password", Wrap(&Impl::ChangePassword));
    s.Delete("/v1/account", Wrap(&Impl::DeleteAccount));
    s.Post("/v1/link-codes", Wrap(&Impl::NewLinkCodeFor));
    s.Post("/v1/sessions/link", Wrap(&Impl::Link));
    s.Get(R"(/v1/saves/([^/]+))", Wrap(&Impl::OpenSavedGame));
    s.Put(R"(/v1/saves/([^/]+))", Wrap(&Impl::CommitSavedGame));
    s.Get(R"(/v1/saves/([^/]+)/data)", Wrap(&Impl::ReadSavedGame));
    s.Get(R"(/v1/saves/([^/]+)/history)", Wrap(&Impl::SavedGameHistory));
    s.Post(R"(/v1/saves/([^/]+)/rollback)", Wrap(&Impl::RollBack));
    s.Post(R"(/v1/leaderboards/([^/]+)/scores)", Wrap(&Impl::SubmitScore));
    s.Get(R"(/v1/leaderboards/([^/]+))", Wrap(&Impl::Leaderboard));
    s.Post(R"(/v1/achievements/([^/]+))", Wrap(&Impl::ReportProgress));
    s.Get("/v1/achievements", Wrap(&Impl::ListAchievements));
    s.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) { Reply(res, 200, {{"ok", true}}); });
    // A browser asks before a request with a token or a JSON body.
    s.Options(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      res.status = 204;
      Cors(req, res);
      if (res.has_header("Access-Control-Allow-Origin")) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
      }
    });
    s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
      // Requests no route took (unknown paths, bodies over the limit); a handler's refusal has its body.
      if (!res.body.empty()) return;
      if (res.status == 413)
        Reply(res, 413, {{"error", "too_large"}, {"message", "the request is too large"}});
      else if (res.status == 404)
        Reply(res, 404, {{"error", "not_found"}, {"message", "no such endpoint"}});
      else
        Reply(res, res.status, {{"error", "bad_request"}, {"message", "the request was refused"}});
      Cors(req, res);
    });
  }
};

ServicesServer::ServicesServer(ServerConfig config, Store& store, std::ostream& log)
    : impl_(std::make_unique<Impl>(std::move(config), store, log)) {}

ServicesServer::~ServicesServer() {
  Stop();
}

int ServicesServer::Bind() {
  ServerConfig& c = impl_->config;
  if (c.tlsCert.has_value() != c.tlsKey.has_value()) throw std::runtime_error("--tls-cert and --tls-key go together");
  if (c.tlsCert) {
    auto tls = std::make_unique<httplib::SSLServer>(c.tlsCert->c_str(), c.tlsKey->c_str());
    if (!tls->is_valid()) throw std::runtime_error("cannot use the certificate " + *c.tlsCert + " with its key");
    impl_->http = std::move(tls);
  } else {
    if (!IsLoopbackHost(c.host))
      throw std::runtime_error("plain HTTP only on the loopback address: give --tls-cert and --tls-key to listen on " +
                               c.host);
    impl_->http = std::make_unique<httplib::Server>();
  }
  httplib::Server& s = *impl_->http;
  const int threads = c.threads;
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  s.set_payload_max_length(kMaxBodyBytes);
  s.set_read_timeout(10, 0);
  s.set_write_timeout(10, 0);
  s.set_keep_alive_timeout(5);
  // Small answers go out at once, not held back for a delayed acknowledgement.
  s.set_tcp_nodelay(true);
  s.set_keep_alive_max_count(100000);
  impl_->Routes();
  const int port = c.port == 0 ? s.bind_to_any_port(c.host) : (s.bind_to_port(c.host, c.port) ? c.port : -1);
  if (port < 0) throw std::runtime_error("cannot listen on " + c.host + ":" + std::to_string(c.port));
  c.port = port;
  return port;
}

void ServicesServer::Run() {
  if (impl_->http) impl_->http->listen_after_bind();
}

void ServicesServer::Stop() {
  if (impl_ && impl_->http) impl_->http->stop();
}

}  // namespace server
