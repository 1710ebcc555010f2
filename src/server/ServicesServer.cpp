/*
 * Answers the game's HTTP API as JSON. The HTTP core passes a request to Handle, which checks the
 * host, finds the route and runs it at once or on one of two worker pools; Serve then applies the
 * address rate, calls the handler and turns what it throws into an answer. Handlers for signed-in
 * players go through Authenticated before they use the store. The core's second callback,
 * Answered, logs and counts. The store and the log are held by reference and must outlive the
 * server, and Bind comes before Run.
 */
#include "server/ServicesServer.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <stdexcept>

#include "platform/Base64.hpp"
#include "server/Crypto.hpp"
#include "server/Leaderboards.hpp"
#include "server/Metrics.hpp"
#include "server/PasswordPolicy.hpp"
#include "server/RateLimiter.hpp"
#include "server/TextRules.hpp"
#include "server/WorkerPool.hpp"
#include "services/SaveEntryCodec.hpp"

namespace server {
namespace {

using nlohmann::json;

constexpr const char* kSavedGameName = "Orbalune";
constexpr size_t kMaxPassword = 256;
constexpr size_t kMaxDescription = 256;
constexpr int kMaxBoards = 16, kMaxAchievements = 64, kMaxLinkCodes = 3, kMaxTop = 100;
// Ten years of 366 days: 316,224,000,000 ms. The leading LL makes the whole product 64-bit, as it
// would not fit in an int.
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

// Compares bytes with ASCII ranges, so the locale has no say and a letter outside ASCII is
// refused. "Ann_7" passes; "jo" is too short.
bool IsAccountName(const std::string& name) {
  if (name.size() < 3 || name.size() > 32) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The same characters as an account name, but from 1 to 64 of them.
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

// Throws a plain struct that is not a std::exception, so it takes Serve's own catch to turn it
// into an answer; code that runs outside Serve must not call this. Being noreturn, it lets callers
// go on below it as if the check had passed.
[[noreturn]] void Refuse(int status, std::string code, std::string message) {
  throw Refusal{status, std::move(code), std::move(message)};
}

// UTC to the millisecond, as log readers expect: 2027-01-04T00:10:53.123Z.
std::string LogTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same reading of the clock as the seconds, so the fraction belongs to the second
  // printed before it.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// The media type of a header value, without its parameters, in lower case.
std::string MediaType(const std::string& contentType) {
  // "Application/JSON ; charset=utf-8" becomes "application/json". Without a semicolon find gives
  // npos and substr keeps the whole value; a blank value ends up empty.
  std::string type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  const size_t start = type.find_first_not_of(" \t");
  type = start == std::string::npos ? std::string() : type.substr(start);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type;
}

// Insisting on the JSON media type also makes a browser send a preflight first, so a page of
// another origin cannot post here with a plain form. Parsing runs with exceptions off and marks
// bad input as discarded. Arrays and bare values are refused because the field readers look keys
// up in an object.
json Body(const HttpRequest& req) {
  if (MediaType(req.Header("Content-Type")) != "application/json")
    Refuse(415, "unsupported_media_type", "send the body as JSON, with Content-Type: application/json");
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) Refuse(400, "bad_json", "the body must be a JSON object");
  return body;
}

// Reads a required text; a missing key and a value of another type get the same refusal. The limit
// counts bytes, not letters, and an empty text passes, so callers that need more must check for
// it.
std::string TextField(const json& body, const char* key, size_t maxBytes) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) Refuse(400, "bad_input", std::string(key) + " must be a text");
  std::string text = it->get<std::string>();
  if (text.size() > maxBytes) Refuse(400, "bad_input", std::string(key) + " is too long");
  if (HasControlCharacter(text)) Refuse(400, "bad_input", std::string(key) + " holds a control character");
  return text;
}

// Reads a required whole number from low to high, both included. 3.0 is refused, as the parser
// keeps it as a floating-point number. `high` must not be negative, because it is cast to unsigned
// below.
int64_t WholeField(const json& body, const char* key, int64_t low, int64_t high) {
  const auto it = body.find(key);
  if (it == body.end() || !(it->is_number_integer() || it->is_number_unsigned()))
    Refuse(400, "bad_input", std::string(key) + " must be a whole number");
  // Checked before the conversion to int64_t: 18446744073709551615 would turn into -1 there, and
  // the message should not depend on such a wrapped value.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high))
    Refuse(400, "bad_input", std::string(key) + " is out of range");
  const int64_t value = it->get<int64_t>();
  if (value < low || value > high) Refuse(400, "bad_input", std::string(key) + " is out of range");
  return value;
}

// Version 0 stands for no saved game: `exists` is derived from it, so clients need not know that
// convention.
json SavedGameJson(const Store::SavedGame& game) {
  return {{"name", kSavedGameName},     {"exists", game.version > 0},        {"version", game.version},
          {"played_ms", game.playedMs}, {"description", game.description}, {"saved_at", game.savedAt}};
}

// Gives "localhost" for a page on localhost:3000 and "::1" for one on [::1]:3000. An origin
// without "://", such as the "null" browsers send for some pages, gives an empty host, which is
// not a loopback one.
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

// The host of a Host header: without its port, without the brackets of an IPv6 address.
std::string HostName(const std::string& header) {
  if (!header.empty() && header[0] == '[') {
    const size_t close = header.find(']');
    return close == std::string::npos ? std::string() : header.substr(1, close - 1);
  }
  return header.substr(0, header.find(':'));
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has. The casts are needed since tolower is undefined for negative char values.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Three checks lean on this: which page origins pass unasked, which Host headers pass, and whether
// Bind accepts plain HTTP. Loosening it loosens all three.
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

// Holds the server's state and its handlers. Members are built in the order declared, so config
// comes first, since the limiters, the core and the pools read it, and they are destroyed in
// reverse.
struct ServicesServer::Impl {
  using Member = void (Impl::*)(const HttpRequest&, HttpResponse&);
  // Where a route's handler runs. Inline means on the thread that called Handle, so such a handler
  // must not wait for the database or hash a password.
  enum class Runs { Inline, OnDatabase, OnHashing };
  struct Route {
    const char* method;
    // Matched against the whole path, not a part of it; its first group becomes the handler's
    // matches[1].
    std::regex pattern;
    const char* label;  // for the log and the metrics
    Member member;
    Runs runs;
  };

  ServerConfig config;
  Store& store;
  std::ostream& log;
  // Keeps log lines whole when answers finish on several threads.
  std::mutex logMutex;
  // Only signIns is given the store, so sign-in attempts can be counted across instances, while
  // the other two rates hold for this process alone.
  RateLimiter byAddress, byAccount, signIns;
  Metrics metrics;
  // Filled once by the constructor and not changed after: queued jobs keep references to its
  // elements.
  std::vector<Route> routes;
  HttpCore core;
  // After the core: they go first, so no job outlives the connections it answers.
  WorkerPool database, hashing;

  // The core's callbacks capture `this` while the pools are not built yet, so they must not be
  // called until the constructor is done.
  Impl(ServerConfig c, Store& s, std::ostream& l)
      : config(std::move(c)),
        store(s),
        log(l),
        byAddress(config.addressRate, config.addressBurst),
        byAccount(config.accountRate, config.accountBurst),
        signIns(config.signInRate, config.signInBurst, &store),
        routes(Routes()),
        core(
            config.http, [this](HttpRequest req, HttpCore::Reply reply) { Handle(std::move(req), std::move(reply)); },
            [this](const HttpRequest& req, const HttpResponse& res, double ms) { Answered(req, res, ms); }),
        database("database", config.threads, config.queueLimit),
        hashing("hashing", config.hashThreads, config.hashQueueLimit) {}

  // Configured origins are compared as whole texts, with scheme and port, so another port needs an
  // entry of its own. Pages served over plain HTTP from this machine pass on any port.
  bool AllowedOrigin(const std::string& origin) const {
    for (const std::string& allowed : config.allowOrigins)
      if (allowed == origin) return true;
    return origin.rfind("http://", 0) == 0 && IsLoopbackHost(OriginHost(origin));
  }

  // Names the one origin that asked, and Vary tells caches that the answer depends on it. Without
  // the header a browser keeps the answer from the page, but the handler has already run.
  void Cors(const HttpRequest& req, HttpResponse& res) const {
    const std::string origin = req.Header("Origin");
    if (origin.empty() || !AllowedOrigin(origin)) return;
    res.SetHeader("Access-Control-Allow-Origin", origin);
    res.SetHeader("Vary", "Origin");
  }

  // Sets status, body and type and leaves the headers alone, so those set before or after the call
  // stay.
  static void Reply(HttpResponse& res, int status, const json& body) {
    res.status = status;
    // Texts from outside (a record's class names) may be any bytes: they never turn into a 500.
    res.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    res.contentType = "application/json";
  }

  // The signed-in account of the request, or a refusal. Also its per-account rate.
  Store::Account Authenticated(const HttpRequest& req) {
    const std::string header = req.Header("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    // The header must hold something after "Bearer ", 128 bytes at most, so an oversized one is
    // turned away before it is hashed and looked up.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0 ||
        header.size() > kBearer.size() + 128)
      Refuse(401, "unauthorized", "sign in first");
    const std::string token = header.substr(kBearer.size());
    const int64_t now = Now();
    // The store is asked by the token's digest, not by the token itself.
    std::optional<Store::Account> account = store.AccountOfToken(Digest(token), now, now - config.tokenIdleSeconds);
    if (!account) Refuse(401, "unauthorized", "the token is not valid");
    // Comes after the lookup, since the account's id is the key; requests with an invalid token
    // are left to the address rate in Serve.
    if (!byAccount.Allow("account:" + std::to_string(account->id)))
      Refuse(429, "rate_limited", "too many requests for this account");
    return *account;
  }

  // New accounts, sign-ins, link codes and re-entered passwords draw on one bucket per address.
  // The first three call this before they read the body, so malformed attempts count too.
  void LimitSignIns(const HttpRequest& req) {
    if (!signIns.Allow("signin:" + req.remoteAddress)) Refuse(429, "rate_limited", "too many attempts; wait a little");
  }

  // The token itself goes into the answer and just its digest into the store, so it cannot be
  // shown a second time.
  json IssueToken(int64_t accountId, const std::string& name) {
    const std::string token = NewToken();
    store.AddToken(Digest(token), accountId, Now());
    return {{"token", token}, {"account", name}};
  }

  // --- handlers ---

  void CreateAccount(const HttpRequest& req, HttpResponse& res) {
    LimitSignIns(req);
    const json body = Body(req);
    // The limit of 64 is wider than the 32 IsAccountName allows, so a name of 40 letters gets the
    // helpful "bad_name" instead of "bad_input".
    const std::string name = TextField(body, "name", 64);
    const std::string password = TextField(body, "password", kMaxPassword);
    if (!IsAccountName(name))
      Refuse(400, "bad_name", "a name is 3 to 32 letters, digits, '_', '-' or '.'");
    // The rules come before the hash, which is the slow step.
    if (const auto problem = PasswordProblem(password, name)) Refuse(400, "weak_password", *problem);
    // There is no look beforehand whether the name is free: the store's empty result is what says
    // it is taken, which leaves no gap between a look and the insert here.
    const std::optional<int64_t> id = store.CreateAccount(name, HashPassword(password), Now());
    if (!id) Refuse(409, "name_taken", "that name is taken");
    Reply(res, 201, IssueToken(*id, name));
  }

  // Passes two limits before any hashing, one by address and one by account name, whose keys start
  // differently so that the buckets stay apart.
  void SignIn(const HttpRequest& req, HttpResponse& res) {
    LimitSignIns(req);
    const json body = Body(req);
    const std::string name = TextField(body, "name", 64);
    const std::string password = TextField(body, "password", kMaxPassword);
    // Guessing one account's password from many addresses meets this limit too.
    if (!signIns.Allow("signin-account:" + Store::NameKey(name))) Refuse(429, "rate_limited", "too many attempts; wait a little");
    const std::optional<Store::Account> account = store.FindAccount(name);
    // An unknown name costs the same hash as a wrong password, so the answer's time tells nothing.
    static const std::string kDummy = HashPassword("not a password of anyone");
    // VerifyPassword must stand on the left of &&: with `account` first, an unknown name would
    // skip the hash and be answered sooner than a wrong password.
    const bool ok = VerifyPassword(password, account ? account->passwordHash : kDummy) && account;
    if (!ok) Refuse(401, "bad_credentials", "wrong name or password");
    // The name as the store holds it, which may differ from what was typed.
    Reply(res, 200, IssueToken(account->id, account->name));
  }

  void SignOut(const HttpRequest& req, HttpResponse& res) {
    Authenticated(req);
    // Seven is the length of "Bearer ". Authenticated has just checked that the header starts with
    // it and is longer, so substr cannot throw.
    store.RevokeToken(Digest(req.Header("Authorization").substr(7)));
    res.status = 204;
  }

  void SignOutEverywhere(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    Reply(res, 200, {{"revoked", store.RevokeAllTokens(account.id)}});
  }

  // The current password again, for what a stolen token alone must not do.
  Store::Account Reauthenticated(const HttpRequest& req, const json& body) {
    // The token is checked first, then the attempt is counted with the sign-ins, so holding a
    // token does not buy more password guesses than signing in does.
    const Store::Account account = Authenticated(req);
    LimitSignIns(req);
    const std::string password = TextField(body, "password", kMaxPassword);
    // Reads the account again by name for its password hash; it may be gone if it was deleted
    // since the token was checked, hence the test for an empty result. The refusal is 403 and not
    // 401, because the token itself is valid.
    const std::optional<Store::Account> stored = store.FindAccount(account.name);
    if (!stored || !VerifyPassword(password, stored->passwordHash))
      Refuse(403, "bad_credentials", "the current password is wrong");
    return account;
  }

  // The body carries both passwords: "password" is the current one, read by Reauthenticated, and
  // "new_password" the one to set.
  void ChangePassword(const HttpRequest& req, HttpResponse& res) {
    const json body = Body(req);
    const Store::Account account = Reauthenticated(req, body);
    const std::string password = TextField(body, "new_password", kMaxPassword);
    if (const auto problem = PasswordProblem(password, account.name)) Refuse(400, "weak_password", *problem);
    // Every other device signs in again; this one stays.
    store.ChangePassword(account.id, HashPassword(password), Digest(req.Header("Authorization").substr(7)));
    res.status = 204;
  }

  // Wants the password as well as the token, since a deletion cannot be undone through this API.
  void DeleteAccount(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Reauthenticated(req, Body(req));
    store.DeleteAccount(account.id);
    res.status = 204;
  }

  void Me(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    Reply(res, 200, {{"account", account.name}});
  }

  void NewLinkCodeFor(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    const std::string code = NewLinkCode();
    const int64_t now = Now();
    // The digest is taken of the normalized code, and Link normalizes what the player types in the
    // same way, so both sides arrive at the same digest. At most three codes per account are
    // passed as the limit; an expired one makes room again, as the refusal says.
    if (!store.AddLinkCode(Digest(NormalizeLinkCode(code)), account.id, now + config.linkCodeSeconds, now, kMaxLinkCodes))
      Refuse(429, "too_many_codes", "use or let expire the codes already shown");
    Reply(res, 201, {{"code", code}, {"expires_in", config.linkCodeSeconds}});
  }

  // Signs a device in by a code alone, without a name or password, which is why attempts fall
  // under the sign-in limit.
  void Link(const HttpRequest& req, HttpResponse& res) {
    LimitSignIns(req);
    const json body = Body(req);
    const std::string code = NormalizeLinkCode(TextField(body, "code", 32));
    std::optional<int64_t> accountId;
    // A text that normalizes to nothing is refused without asking the store.
    if (!code.empty()) accountId = store.RedeemLinkCode(Digest(code), Now());
    if (!accountId) Refuse(401, "bad_code", "the code is wrong, used or expired");
    // The name for the answer.
    std::string name;
    // IssueToken needs the name, and redeeming gives just the id. So the token is stored first and
    // the account then looked up through it; should that find nothing, the token is still
    // answered, with an empty name.
    const std::string token = NewToken();
    store.AddToken(Digest(token), *accountId, Now());
    if (auto account = store.AccountOfToken(Digest(token), Now(), 0)) name = account->name;
    Reply(res, 200, {{"token", token}, {"account", name}});
  }

  // Called after Authenticated, so a request without a valid token gets 401 whatever name it asks
  // for.
  static void OnlySavedGame(const HttpRequest& req) {
    if (req.matches[1] != kSavedGameName) Refuse(404, "no_such_saved_game", "the game keeps one saved game, Orbalune");
  }

  // Answers the saved game's details without its data. An account that has saved nothing gets an
  // empty record with status 200, not a 404, so a new player is no special case for the client.
  void OpenSavedGame(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    Reply(res, 200, SavedGameJson(store.ReadSavedGame(account.id, kSavedGameName, false).value_or(Store::SavedGame{})));
  }

  void ReadSavedGame(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const Store::SavedGame game = store.ReadSavedGame(account.id, kSavedGameName, true).value_or(Store::SavedGame{});
    json body = SavedGameJson(game);
    // JSON texts cannot carry raw bytes, so the record travels as base64, as it does in
    // CommitSavedGame.
    body["data"] = eng::Base64Encode(game.data);
    Reply(res, 200, body);
  }

  // Checks run from cheap to costly, and the store sees the record last. Which of two competing
  // saves wins is the store's decision, made from the base version and the played time passed
  // along.
  void CommitSavedGame(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const json body = Body(req);
    // Half of the largest value leaves room to count on from the base version without overflow.
    const int64_t base = WholeField(body, "base_version", 0, INT64_MAX / 2);
    const int64_t played = WholeField(body, "played_ms", 0, kMaxPlayedMs);
    const std::string description = TextField(body, "description", kMaxDescription);
    const std::optional<std::vector<uint8_t>> data =
        eng::Base64Decode(TextField(body, "data", ServicesServer::kMaxBodyBytes));
    if (!data) Refuse(400, "bad_input", "data must be base64");
    // The limit on the text bounds the base64 form, which is longer than the record: 8192 bytes
    // take 10924 characters. The decoded size therefore needs its own check.
    if (data->empty() || data->size() > ServicesServer::kMaxSaveBytes)
      Refuse(413, "too_large", "a saved game holds 1 to 8192 bytes");
    // Only a record the game itself can load is stored.
    const SaveEntryDecoded decoded = DecodeSaveEntry(*data);
    // Decoding serves as a test here: its result is dropped, and the bytes as sent are what gets
    // stored.
    if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded))
      Refuse(422, "bad_record", "not a saved game: " + refused->reason);
    const Store::CommitOutcome outcome = store.CommitSavedGame(account.id, kSavedGameName, base, played, description,
                                                               *data, Now(), config.historyLimit);
    // The answer is 200 whichever side won and describes the saved game now in the store. A client
    // must read "kept": "stored" means its own save was not taken and it should go on from the one
    // described.
    json reply = SavedGameJson(outcome.current);
    reply["kept"] = outcome.kept ? "this" : "stored";
    Reply(res, 200, reply);
  }

  // An entry's "id", not its "version", is what a rollback asks for.
  void SavedGameHistory(const HttpRequest& req, HttpResponse& res) {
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

  // Answers with the saved game as it stands after the rollback, so the client has the version to
  // base its next save on.
  void RollBack(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    OnlySavedGame(req);
    const int64_t id = WholeField(Body(req), "id", 1, INT64_MAX);
    const auto game = store.RollBack(account.id, kSavedGameName, id, Now(), config.historyLimit);
    if (!game) Refuse(404, "no_such_version", "no such entry in this saved game's history");
    Reply(res, 200, SavedGameJson(*game));
  }

  // A malformed id gets 400, a well-formed one the game does not know 404. The id returned is one
  // FindBoard knows, and SubmitScore relies on that.
  static std::string BoardOf(const HttpRequest& req) {
    const std::string board = req.matches[1];
    if (!IsEntryId(board)) Refuse(400, "bad_input", "a leaderboard id is 1 to 64 letters, digits, '_', '-' or '.'");
    if (!FindBoard(board)) Refuse(404, "no_such_leaderboard", "the game has no such leaderboard");
    return board;
  }

  void SubmitScore(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    const std::string board = BoardOf(req);
    const int64_t score = WholeField(Body(req), "score", 0, kMaxScore);
    // The plausibility rule goes in as a callback, so the store can judge the score against the
    // earlier entry it holds. The time is in microseconds here, unlike the seconds most other
    // calls pass.
    const Store::ScoreOutcome outcome = store.SubmitScore(
        board, account.id, score, NowMicros(), kMaxBoards,
        [rules = FindBoard(board)](int64_t value, const auto& previous, int64_t now) {
          // `rules` cannot be null: BoardOf has refused boards that FindBoard does not know.
          return Plausible(*rules, value, previous, now);
        });
    // Tested ahead of `accepted`, so a score turned down as implausible is not reported as too
    // many boards.
    if (outcome.implausible) Refuse(422, "implausible_score", "the game cannot reach that score yet");
    if (!outcome.accepted) Refuse(400, "too_many_boards", "this account reports to too many leaderboards");
    Reply(res, 200, {{"best", outcome.best}, {"rank", outcome.rank}});
  }

  void Leaderboard(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    const std::string board = BoardOf(req);
    int limit = 10;
    if (const std::optional<std::string> top = req.Param("top")) {
      const std::string& text = *top;
      // At most three digits, so std::stoi cannot overflow. "-5" and "" are refused here; "0" and
      // "999" get through and fail the range check below.
      if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        Refuse(400, "bad_input", "top is a number from 1 to 100");
      limit = std::stoi(text);
      if (limit < 1 || limit > kMaxTop) Refuse(400, "bad_input", "top is a number from 1 to 100");
    }
    json entries = json::array();
    for (const Store::Ranked& r : store.Top(board, limit))
      entries.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}});
    // Stays null in the answer when the account has no entry on this board; it is separate from
    // the list, so a player below the top still sees their rank.
    json me = nullptr;
    if (auto mine = store.RankOf(board, account.id)) me = {{"rank", mine->rank}, {"name", mine->name}, {"score", mine->score}};
    Reply(res, 200, {{"board", board}, {"entries", entries}, {"me", me}, {"count", store.Entries(board)}});
  }

  void ReportProgress(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    const std::string id = req.matches[1];
    // Unlike leaderboards, achievement ids are checked for form but not against a list, so the
    // limit of 64 per account is what bounds how many can be made up.
    if (!IsEntryId(id)) Refuse(400, "bad_input", "an achievement id is 1 to 64 letters, digits, '_', '-' or '.'");
    const json body = Body(req);
    const auto it = body.find("percent");
    if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>()))
      Refuse(400, "bad_input", "percent must be a number");
    // Values out of range are pulled in instead of refused: 130 counts as 100 and -5 as 0.
    const double percent = std::clamp(it->get<double>(), 0.0, 100.0);
    const std::optional<double> kept = store.ReportProgress(account.id, id, percent, Now(), kMaxAchievements);
    if (!kept) Refuse(400, "too_many_achievements", "this account reports too many achievements");
    // Both values come from what the store kept, not from what was reported, so a report that the
    // store did not take shows in the answer.
    Reply(res, 200, {{"id", id}, {"percent", *kept}, {"unlocked", *kept >= 100}});
  }

  void ListAchievements(const HttpRequest& req, HttpResponse& res) {
    const Store::Account account = Authenticated(req);
    json list = json::array();
    for (const auto& [id, percent] : store.Achievements(account.id))
      list.push_back({{"id", id}, {"percent", percent}, {"unlocked", percent >= 100}});
    Reply(res, 200, {{"achievements", list}});
  }

  // --- plumbing ---


  static std::vector<Route> Routes() {
    // A route that names no pool runs on the database pool. The label stands for a whole family of
    // paths, so the metrics do not grow a new series for each id a client thinks up.
    auto route = [](const char* method, const char* pattern, const char* label, Member member,
                    Runs runs = Runs::OnDatabase) { return Route{method, std::regex(pattern), label, member, runs}; };
    // Signing in and making an account hash a password: their own pool, so a flood of them cannot
    // hold up the players' saves.
    return {
        route("POST", "/v1/accounts", "/v1/accounts", &Impl::CreateAccount, Runs::OnHashing),
        route("POST", "/v1/sessions", "/v1/sessions", &Impl::SignIn, Runs::OnHashing),
        route("DELETE", "/v1/sessions/current", "/v1/sessions/current", &Impl::SignOut),
        route("DELETE", "/v1/sessions", "/v1/sessions", &Impl::SignOutEverywhere),
        route("GET", "/v1/me", "/v1/me", &Impl::Me),
        route("PUT", "/v1/account/password", "/v1/account/password", &Impl::ChangePassword, Runs::OnHashing),
        route("DELETE", "/v1/account", "/v1/account", &Impl::DeleteAccount, Runs::OnHashing),
        route("POST", "/v1/link-codes", "/v1/link-codes", &Impl::NewLinkCodeFor),
        route("POST", "/v1/sessions/link", "/v1/sessions/link", &Impl::Link),
        route("GET", "/v1/saves/([^/]+)", "/v1/saves/{name}", &Impl::OpenSavedGame),
        route("PUT", "/v1/saves/([^/]+)", "/v1/saves/{name}", &Impl::CommitSavedGame),
        route("GET", "/v1/saves/([^/]+)/data", "/v1/saves/{name}/data", &Impl::ReadSavedGame),
        route("GET", "/v1/saves/([^/]+)/history", "/v1/saves/{name}/history", &Impl::SavedGameHistory),
        route("POST", "/v1/saves/([^/]+)/rollback", "/v1/saves/{name}/rollback", &Impl::RollBack),
        route("POST", "/v1/leaderboards/([^/]+)/scores", "/v1/leaderboards/{id}/scores", &Impl::SubmitScore),
        route("GET", "/v1/leaderboards/([^/]+)", "/v1/leaderboards/{id}", &Impl::Leaderboard),
        route("POST", "/v1/achievements/([^/]+)", "/v1/achievements/{id}", &Impl::ReportProgress),
        route("GET", "/v1/achievements", "/v1/achievements", &Impl::ListAchievements),
        route("GET", "/v1/health", "/v1/health", &Impl::Healthy, Runs::Inline),
        route("GET", "/healthz", "/healthz", &Impl::Healthy, Runs::Inline),
        route("GET", "/readyz", "/readyz", &Impl::Ready),
        route("GET", "/metrics", "/metrics", &Impl::MetricsText, Runs::Inline),
    };
  }

  // Says that the process answers, nothing about the database; that is what Ready is for. It runs
  // inline, so full queues do not make it fail.
  void Healthy(const HttpRequest&, HttpResponse& res) { Reply(res, 200, {{"ok", true}}); }

  // Catches the failure itself, so that the answer says "ready": false in place of Serve's general
  // error. The cause goes to the log through `detail`. As it runs on the database pool, a full
  // queue also answers 503, as busy.
  void Ready(const HttpRequest&, HttpResponse& res) {
    try {
      store.Ping();
      Reply(res, 200, {{"ready", true}});
    } catch (const std::exception& e) {
      Reply(res, 503, {{"ready", false}, {"error", "database_unreachable"}});
      res.detail = e.what();
    }
  }

  void MetricsText(const HttpRequest&, HttpResponse& res) {
    std::string text = metrics.Render();
    const HttpCoreStats& stats = core.Stats();
    // The counters are read one after another while the server works, so the figures are close
    // together but not one snapshot.
    auto count = [](const std::atomic<int64_t>& value) { return static_cast<double>(value.load()); };
    Metrics::Sample(text, "orbalune_http_open_connections", "", count(stats.open), "Connections open now.");
    Metrics::Sample(text, "orbalune_http_connection_limit", "", core.Limits().maxConnections,
                    "Connections allowed open at once.");
    Metrics::Sample(text, "orbalune_http_connections_accepted_total", "", count(stats.accepted),
                    "Connections accepted.", "counter");
    // The help text goes with the first sample of a metric and the later ones leave it out,
    // because the Prometheus text format allows one HELP line per name.
    const char* refused = "Connections closed at once for a limit.";
    Metrics::Sample(text, "orbalune_http_connections_refused_total", "limit=\"total\"", count(stats.refusedTotalLimit),
                    refused, "counter");
    Metrics::Sample(text, "orbalune_http_connections_refused_total", "limit=\"address\"",
                    count(stats.refusedAddressLimit));
    const char* dropped = "Connections closed for a deadline or a failed handshake.";
    Metrics::Sample(text, "orbalune_http_connections_dropped_total", "reason=\"header_deadline\"",
                    count(stats.headerDeadlineDrops), dropped, "counter");
    Metrics::Sample(text, "orbalune_http_connections_dropped_total", "reason=\"idle\"", count(stats.idleCloses));
    Metrics::Sample(text, "orbalune_http_connections_dropped_total", "reason=\"tls_handshake\"",
                    count(stats.tlsHandshakeFailures));
    bool first = true;
    for (const WorkerPool* pool : {&database, &hashing}) {
      const std::string label = "pool=\"" + pool->Name() + "\"";
      Metrics::Sample(text, "orbalune_pool_queued", label, static_cast<double>(pool->Queued()),
                      first ? "Requests waiting for a worker of the pool." : nullptr);
      Metrics::Sample(text, "orbalune_pool_busy", label, pool->Busy(), first ? "Workers of the pool at work." : nullptr);
      Metrics::Sample(text, "orbalune_pool_queue_limit", label, static_cast<double>(pool->QueueLimit()),
                      first ? "Requests the pool's queue holds before it answers 503." : nullptr);
      first = false;
    }
    res.status = 200;
    res.body = std::move(text);
    res.contentType = "text/plain; version=0.0.4";
  }

  // Where a request goes: a route, the browser's preflight, or nowhere.
  void Handle(HttpRequest req, HttpCore::Reply reply) {
    HttpResponse res;
    // From here on each path calls `reply` once, either right away or from a pool's job. A new
    // branch must keep to that, or the client waits for an answer that does not come.
    if (!KnownHost(req)) {
      Reply(res, 421, {{"error", "wrong_host"}, {"message", "this server does not serve that name"}});
      res.route = "(wrong host)";
      res.error = "wrong_host";
      return reply(std::move(res));
    }
    // Answered ahead of the routes, none of which takes OPTIONS.
    if (req.method == "OPTIONS" && req.path.rfind("/v1/", 0) == 0) {
      Preflight(req, res);
      return reply(std::move(res));
    }
    for (const Route& route : routes) {
      std::smatch found;
      if (req.method != route.method || !std::regex_match(req.path, found, route.pattern)) continue;
      // The groups move into the request, since `found` points into req.path and ends with this
      // turn of the loop.
      req.matches.assign(found.begin(), found.end());
      if (route.runs == Runs::Inline) {
        Serve(route, req, res);
        return reply(std::move(res));
      }
      WorkerPool& pool = route.runs == Runs::OnHashing ? hashing : database;
      // Request and reply are moved into a shared job because both outcomes need them: the worker
      // if the pool takes it, the busy answer below if not. After this line `req` and `reply` are
      // empty; use the job's.
      auto job = std::make_shared<std::pair<HttpRequest, HttpCore::Reply>>(std::move(req), std::move(reply));
      // Does not wait when the queue is full, so the thread that called Handle stays free for
      // other connections. The route is captured by reference, which holds because the table does
      // not change.
      if (pool.TrySubmit([this, &route, job] {
            HttpResponse answer;
            Serve(route, job->first, answer);
            job->second(std::move(answer));
          }))
        return;
      Reply(res, 503, {{"error", "busy"}, {"message", "the server is busy; try again in a moment"}});
      res.SetHeader("Retry-After", "1");
      res.route = route.label;
      res.error = "busy";
      Cors(job->first, res);
      return job->second(std::move(res));
    }
    Reply(res, 404, {{"error", "not_found"}, {"message", "no such endpoint"}});
    res.route = "(no route)";
    res.error = "not_found";
    Cors(req, res);
    reply(std::move(res));
  }

  // Runs a route's handler: its refusals become their answers, anything else a 500 with no detail
  // in the answer.
  void Serve(const Route& route, const HttpRequest& req, HttpResponse& res) {
    res.route = route.label;
    try {
      // Inside the try, so a limit reached becomes a 429 like any other refusal. It counts for
      // inline routes too, health checks and metrics included.
      if (!byAddress.Allow("addr:" + req.remoteAddress)) Refuse(429, "rate_limited", "too many requests");
      (this->*route.member)(req, res);
    } catch (const Refusal& refusal) {
      // Drops what the handler had set before it refused, so headers meant for a success do not go
      // out with an error.
      res.headers.clear();
      if (refusal.status == 429) res.SetHeader("Retry-After", "1");
      if (refusal.status == 401) res.SetHeader("WWW-Authenticate", "Bearer");
      Reply(res, refusal.status, {{"error", refusal.code}, {"message", refusal.message}});
      res.error = refusal.code;
    } catch (const DatabaseUnavailable& e) {
      // Caught ahead of the general handler, so an unavailable database answers 503 with a time to
      // retry and not 500. The cause goes into `detail`, which Answered logs and the client does
      // not see.
      res.headers.clear();
      res.SetHeader("Retry-After", "2");
      Reply(res, 503, {{"error", "unavailable"}, {"message", "the server cannot do that now; try again soon"}});
      res.error = "unavailable";
      res.detail = e.what();
    } catch (const std::exception& e) {
      res.headers.clear();
      Reply(res, 500, {{"error", "internal"}, {"message", "the server could not do that now"}});
      res.error = "internal";
      res.detail = e.what();
    }
    // Comes last because the refusals above clear the headers; this way a page can read the error
    // codes too.
    Cors(req, res);
  }

  // A browser asks before a request with a token or a JSON body.
  void Preflight(const HttpRequest& req, HttpResponse& res) {
    // The status is 204 for any origin. What tells the browser no is the missing Allow-Origin
    // header, and then the other headers are left out as well.
    res.status = 204;
    res.route = "(preflight)";
    Cors(req, res);
    if (res.HasHeader("Access-Control-Allow-Origin")) {
      res.SetHeader("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
      res.SetHeader("Access-Control-Allow-Headers", "Authorization, Content-Type");
      // Lets the browser reuse this answer for ten minutes instead of asking before each request.
      res.SetHeader("Access-Control-Max-Age", "600");
    }
  }

  // With names configured, the Host header must be one of them (any port), or an address of this
  // machine's loopback.
  bool KnownHost(const HttpRequest& req) const {
    // An empty list turns the check off, so a server without configured names answers to any Host.
    if (config.serverNames.empty()) return true;
    const std::string host = HostName(req.Header("Host"));
    if (IsLoopbackHost(host)) return true;
    for (const std::string& name : config.serverNames)
      if (SameText(name, host)) return true;
    return false;
  }

  // The request's one log line (JSON) and its count in the metrics. Never the body, the query or
  // the headers: they carry passwords and tokens.
  void Answered(const HttpRequest& req, const HttpResponse& res, double ms) {
    // The route is empty when the answer did not come through Handle or Serve, which both set it.
    const std::string route = res.route.empty() ? "(no route)" : res.route;
    // The metrics take seconds, while the core measures in milliseconds.
    metrics.Observe(route, res.status, ms / 1000);
    // The ordered kind of JSON keeps the fields as listed, so lines read alike. The time is
    // rounded to a tenth: 12.345 becomes 123.45, then 123, then 12.3.
    nlohmann::ordered_json line = {{"time", LogTime()},     {"addr", req.remoteAddress}, {"method", req.method},
                 {"path", req.path},  {"route", route},            {"status", res.status},
                 {"ms", std::round(ms * 10) / 10}};
    if (!res.error.empty()) line["error"] = res.error;
    if (!res.detail.empty()) line["detail"] = res.detail;
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    // The line is built before the lock is taken, so threads wait for one another just for the
    // write and the flush.
    std::lock_guard lock(logMutex);
    log << text << "\n";
    log.flush();
  }
};

ServicesServer::ServicesServer(ServerConfig config, Store& store, std::ostream& log)
    : impl_(std::make_unique<Impl>(std::move(config), store, log)) {}

// Stops the core first, while the members its callbacks use still exist; then Impl goes, pools
// before core.
ServicesServer::~ServicesServer() {
  Stop();
}

int ServicesServer::Bind() {
  ServerConfig& c = impl_->config;
  // Both or neither: a certificate without its key cannot serve, and the lone flag points to a
  // mistake worth stopping for.
  if (c.tlsCert.has_value() != c.tlsKey.has_value()) throw std::runtime_error("--tls-cert and --tls-key go together");
  if (!c.tlsCert && !IsLoopbackHost(c.host))
    throw std::runtime_error("plain HTTP only on the loopback address: give --tls-cert and --tls-key to listen on " +
                             c.host);
  // Keeps the port really bound: with 0 configured, the free port that was found replaces it here
  // and is returned.
  c.port = impl_->core.Bind(c.host, c.port, c.tlsCert, c.tlsKey);
  return c.port;
}

void ServicesServer::Run(const std::vector<int>& stopSignals) {
  impl_->core.Run(stopSignals);
}

void ServicesServer::Stop() {
  if (impl_) impl_->core.Stop();
}

}  // namespace server
