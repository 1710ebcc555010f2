/*
 * Turns sign-in, scores, achievements and saved games into HTTP calls and hands the results back
 * through completions. Each request checks its preconditions first: a refusal goes to Later, a
 * real request to Call, and both put one entry in order_. Pump runs the entries strictly from the
 * front, so an unanswered call holds back everything behind it. CheckToken sets authenticated_,
 * which the score, progress, overlay and save operations test, so Initialize, Activate and
 * Authenticate come first. A save must be opened before it is read or committed, since those steps
 * take the handle the open returned.
 */
#include "platform/RemoteGameServices.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/NumberText.hpp"
#include "platform/Base64.hpp"

namespace eng {
namespace {

using nlohmann::json;

constexpr const char* kSignInNeeded = "로그인이 필요합니다";
constexpr const char* kNoServer = "서버에 연결할 수 없습니다";
constexpr int kTopRows = 5;

// Malformed text gives a discarded value instead of an exception. Arrays and bare values are
// refused too, so callers can look up keys without testing the type again.
std::optional<json> JsonOf(const HttpAnswer& answer) {
  json j = json::parse(answer.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// A missing key and a value of the wrong type both give the fallback. For example, a rank sent as
// the text "3" makes get<int64_t> throw, and the caller sees its fallback 0. On a value that is
// not an object find gives end(), so that ends in the fallback as well.
template <class T>
T Field(const json& j, const char* key, T fallback) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}

// A missing percent counts as zero. With 0 or -5 the first text is returned, with 100 or 130 the
// second, and only values between 0 and 100 are shown as a number.
std::string ProgressText(std::optional<double> percent) {
  if (!percent || *percent <= 0) return "미달성";
  if (*percent >= 100) return "달성";
  return core::FormatPattern(*percent, "0") + "%";
}

std::string ScoreText(int64_t score) {
  return core::FormatPattern(static_cast<double>(score), "#,##0");
}

}  // namespace

RemoteGameServices::RemoteGameServices(RemoteGameServicesOptions options, std::unique_ptr<HttpClient> client)
    : options_(std::move(options)), client_(std::move(client)) {}

RemoteGameServices::~RemoteGameServices() = default;

// Status 0 stands for no answer at all and is told apart from real HTTP codes. Codes not listed
// end as InternalError: 429 and 503 do, and so does a redirect such as 302.
RequestStatus RemoteGameServices::StatusOf(const HttpAnswer& answer) {
  if (answer.status == 0) return RequestStatus::TimeoutError;
  if (answer.status >= 200 && answer.status < 300) return RequestStatus::Success;
  if (answer.status == 401 || answer.status == 403) return RequestStatus::AuthenticationError;
  if (answer.status == 400 || answer.status == 404 || answer.status == 413 || answer.status == 422)
    return RequestStatus::BadInputError;
  return RequestStatus::InternalError;
}

void RemoteGameServices::Initialize(const ClientConfiguration& config) {
  config_ = config;
  initialized_ = true;
}

void RemoteGameServices::Log(const char* what, const std::string& outcome) const {
  if (debugLog_) std::fprintf(stderr, "game services (%s): %s: %s\n", options_.server.c_str(), what, outcome.c_str());
}

// The place in order_ is taken before sending, so completions follow request order whatever order
// the answers arrive in. The client's callback shares the slot and only fills in its work; `then`
// itself waits for Pump. A null work marks a call still in flight.
void RemoteGameServices::Call(HttpCall call, std::function<void(const HttpAnswer&)> then) {
  auto slot = std::make_shared<Ready>(Ready{pumps_, nullptr});
  order_.push_back(slot);
  if (call.token.empty()) call.token = options_.token;
  client_->Send(std::move(call), [this, slot, then = std::move(then)](HttpAnswer answer) mutable {
    // A refused token means the sign-in is over, whatever was asked.
    slot->work = [this, then = std::move(then), answer = std::move(answer)] {
      // Cleared before `then` runs, so a completion that asks IsAuthenticated already sees the
      // player signed out.
      if (answer.status == 401) authenticated_ = false;
      then(answer);
    };
  });
}

// The work is there from the start, so only the entry's age and the entries ahead of it delay it.
// A refusal is thus not delivered from inside the method that was called.
void RemoteGameServices::Later(std::function<void()> work) {
  order_.push_back(std::make_shared<Ready>(Ready{pumps_, std::move(work)}));
}

void RemoteGameServices::Pump(double realSeconds) {
  ++pumps_;
  client_->Poll(options_.waitForAnswers);
  // An entry may run from the second pump after its request: one made while pumps_ is 7 fails the
  // test at 8 (7 + 1 < 8) and passes at 9. Requests made by a completion carry the current count,
  // so this loop cannot reach them and is sure to end.
  while (!order_.empty() && order_.front()->work && order_.front()->requestPump + 1 < pumps_) {
    // Taken off the queue before it runs, because the work may append new requests to order_. The
    // local pointer keeps the entry alive meanwhile.
    std::shared_ptr<Ready> next = std::move(order_.front());
    order_.pop_front();
    next->work();
  }
  // A sign-in that met no server is tried again now and then.
  if (retrySignIn_ && !authenticated_ && !checking_) {
    // Time adds up only while no check is in flight, so a slow answer does not get a second check
    // on top of it. Counting from zero with a 15 second interval and 0.5 seconds per pump, the
    // thirtieth pump sends the next try.
    sinceSignInTry_ += realSeconds;
    if (sinceSignInTry_ >= options_.signInRetrySeconds) {
      sinceSignInTry_ = 0;
      CheckToken(nullptr);
    }
  }
}

void RemoteGameServices::CheckToken(std::function<void(bool)> done) {
  checking_ = true;
  Call({"GET", "/v1/me", "", ""}, [this, done = std::move(done)](const HttpAnswer& answer) {
    checking_ = false;
    const bool ok = answer.status == 200;
    if (ok) {
      authenticated_ = true;
      retrySignIn_ = false;
      // The server's name for the account replaces the configured one, since ShowLeaderboards
      // finds the player's own rows by comparing names. A 200 with an unreadable body still signs
      // in, under the name already held.
      if (auto j = JsonOf(answer)) options_.account = Field<std::string>(*j, "account", options_.account);
    } else {
      // No answer or a server in trouble: try again later. A refused token stays refused.
      retrySignIn_ = answer.status == 0 || answer.status >= 500 || answer.status == 429;
      if (answer.status == 401)
        options_.messages.Line(options_.server + " refused the stored sign-in; sign in again with: " +
                               options_.messages.context() + " account signin " + options_.account + " --server " +
                               options_.server);
    }
    Log("sign-in", ok ? "signed in" : (answer.status == 0 ? "no server: " + answer.error : std::to_string(answer.status)));
    if (done) done(ok);
  });
}

void RemoteGameServices::Authenticate(std::function<void(bool)> done) {
  if (!initialized_ || !activated_ || options_.token.empty()) {
    if (options_.token.empty())
      options_.messages.Line("not signed in to " + options_.server + ": run " + options_.messages.context() +
                             " account signin NAME --server " + options_.server);
    Later([done = std::move(done)] { done(false); });
    return;
  }
  CheckToken(std::move(done));
}

void RemoteGameServices::SignOut() {
  authenticated_ = false;
  // Without this, Pump could sign the player back in once the retry interval had passed.
  retrySignIn_ = false;
}

std::optional<std::string> RemoteGameServices::PlayerName() const {
  if (!authenticated_) return std::nullopt;
  return options_.account;
}

void RemoteGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  if (!authenticated_) {
    Later([done = std::move(done)] { done(false); });
    return;
  }
  Call({"POST", "/v1/leaderboards/" + leaderboardId + "/scores", json{{"score", score}}.dump(), ""},
       [this, done = std::move(done)](const HttpAnswer& answer) {
         Log("score", std::to_string(answer.status));
         done(answer.status == 200);
       });
}

void RemoteGameServices::ReportProgress(const std::string& achievementId, double percent,
                                        std::function<void(bool)> done) {
  // JSON has no NaN or infinity, and the library would write either as null, so such a percent is
  // refused before a body is built.
  if (!authenticated_ || !std::isfinite(percent)) {
    Later([done = std::move(done)] { done(false); });
    return;
  }
  Call({"POST", "/v1/achievements/" + achievementId, json{{"percent", percent}}.dump(), ""},
       [this, done = std::move(done)](const HttpAnswer& answer) {
         Log("achievement", std::to_string(answer.status));
         done(answer.status == 200);
       });
}

ServicesOverlay RemoteGameServices::SignInNeeded(const char* title) const {
  return ServicesOverlay{title, {{kSignInNeeded, ""}}};
}

void RemoteGameServices::ShowLeaderboards() {
  if (!authenticated_ || options_.leaderboards.empty()) {
    Later([this] { overlay_ = SignInNeeded("리더보드"); });
    return;
  }
  // One call per board; the last answer builds the screen from all of them.
  auto screen = std::make_shared<ServicesOverlay>(ServicesOverlay{"리더보드", {{"플레이어", options_.account}}});
  auto failed = std::make_shared<bool>(false);
  for (size_t i = 0; i < options_.leaderboards.size(); ++i) {
    const LocalServicesEntry board = options_.leaderboards[i];
    // Relies on completions running in request order: with three boards the callback of index 2
    // runs after those of 0 and 1, so it sees their rows and the failed flag. One failed board is
    // enough to replace the whole screen with the no-server text.
    const bool last = i + 1 == options_.leaderboards.size();
    Call({"GET", "/v1/leaderboards/" + board.id + "?top=" + std::to_string(kTopRows), "", ""},
         [this, board, last, screen, failed](const HttpAnswer& answer) {
           const auto j = answer.status == 200 ? JsonOf(answer) : std::nullopt;
           if (!j) {
             *failed = true;
           } else {
             screen->rows.emplace_back(board.title, "");
             LeaderboardBoard& table = screen->boards.emplace_back(LeaderboardBoard{board.title, {}});
             bool meListed = false;
             const json entries = j->value("entries", json::array());
             for (const json& e : entries) {
               const std::string name = Field<std::string>(e, "name", "?");
               const bool me = name == options_.account;
               meListed = meListed || me;
               const int64_t rank = Field<int64_t>(e, "rank", 0);
               const std::string score = ScoreText(Field<int64_t>(e, "score", 0));
               screen->rows.emplace_back(std::to_string(rank) + ". " + name, score);
               table.lines.push_back({rank, name, score, me});
             }
             // The answer may carry the player's own standing apart from the top list. It is added
             // only if the loop did not meet the account: after five listed rows, a player at rank
             // 12 gets a sixth, while one at rank 3 is not listed twice.
             const auto me = j->find("me");
             if (!meListed && me != j->end() && me->is_object()) {
               const int64_t rank = Field<int64_t>(*me, "rank", 0);
               const std::string score = ScoreText(Field<int64_t>(*me, "score", 0));
               screen->rows.emplace_back(std::to_string(rank) + ". " + options_.account, score);
               table.lines.push_back({rank, options_.account, score, true});
             }
             if (entries.empty()) screen->rows.emplace_back("-", "");
           }
           if (last) overlay_ = *failed ? ServicesOverlay{"리더보드", {{kNoServer, ""}}} : *screen;
         });
  }
}

void RemoteGameServices::ShowAchievements() {
  if (!authenticated_) {
    Later([this] { overlay_ = SignInNeeded("업적"); });
    return;
  }
  Call({"GET", "/v1/achievements", "", ""}, [this](const HttpAnswer& answer) {
    const auto j = answer.status == 200 ? JsonOf(answer) : std::nullopt;
    if (!j) {
      overlay_ = ServicesOverlay{"업적", {{kNoServer, ""}}};
      return;
    }
    ServicesOverlay screen{"업적", {}};
    // The configured list decides which rows appear and in what order; an id known only to the
    // server is left out. One the server does not mention keeps an empty percent and reads as not
    // reached. If an id comes twice, the last one wins.
    for (const LocalServicesEntry& achievement : options_.achievements) {
      std::optional<double> percent;
      for (const json& a : j->value("achievements", json::array()))
        if (Field<std::string>(a, "id", "") == achievement.id) percent = Field<double>(a, "percent", 0);
      screen.rows.emplace_back(achievement.title, ProgressText(percent));
    }
    overlay_ = std::move(screen);
  });
}

void RemoteGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource /*source*/,
                                                             ConflictStrategy /*strategy*/,
                                                             std::function<void(RequestStatus, SavedGame)> done) {
  // The handle starts closed, and isOpen turns true only after a successful answer with a readable
  // body. CommitUpdate and ReadBinaryData refuse a closed handle, and its version goes back to the
  // server as base_version.
  SavedGame game{name, "", std::chrono::milliseconds(0), false, 0};
  if (!initialized_ || !config_.savedGamesEnabled || !authenticated_) {
    const RequestStatus status = authenticated_ ? RequestStatus::InternalError : RequestStatus::AuthenticationError;
    Later([game, status, done = std::move(done)] { done(status, game); });
    return;
  }
  // The server settles conflicts when the commit comes (the longest played time stays), which is
  // the strategy the game asks for.
  Call({"GET", "/v1/saves/" + name, "", ""}, [this, game, done = std::move(done)](const HttpAnswer& answer) mutable {
    RequestStatus status = StatusOf(answer);
    if (status == RequestStatus::Success) {
      const auto j = JsonOf(answer);
      if (!j) {
        status = RequestStatus::InternalError;
      } else {
        game.description = Field<std::string>(*j, "description", "");
        game.totalPlaytime = std::chrono::milliseconds(Field<int64_t>(*j, "played_ms", 0));
        game.version = Field<int64_t>(*j, "version", 0);
        game.isOpen = true;
      }
    }
    Log("open", ToString(status));
    done(status, game);
  });
}

void RemoteGameServices::CommitUpdate(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                                      std::function<void(RequestStatus, SavedGame)> done) {
  // Both the refusal and the answered call return this closed copy, so another commit or read
  // needs a fresh open, even after a failure.
  SavedGame spent = game;
  spent.isOpen = false;  // a committed handle is spent
  if (!game.isOpen || !authenticated_) {
    const RequestStatus status = authenticated_ ? RequestStatus::BadInputError : RequestStatus::AuthenticationError;
    Later([spent, status, done = std::move(done)] { done(status, spent); });
    return;
  }
  const json body = {{"base_version", game.version},
                     {"played_ms", update.playedTime.count()},
                     {"description", update.description},
                     {"data", Base64Encode(data)}};
  // The replace handler swaps invalid UTF-8 in the description for the replacement character. With
  // the default strict handler dump would throw and the save would not be sent.
  Call({"PUT", "/v1/saves/" + game.name, body.dump(-1, ' ', false, json::error_handler_t::replace), ""},
       [this, spent, update, done = std::move(done)](const HttpAnswer& answer) mutable {
         const RequestStatus status = StatusOf(answer);
         if (status == RequestStatus::Success) {
           // What the server kept may differ from what was sent, so its values win. If the body
           // cannot be read, the status stays Success and spent keeps the description, time and
           // version of the handle passed in.
           if (const auto j = JsonOf(answer)) {
             spent.description = Field<std::string>(*j, "description", update.description);
             spent.totalPlaytime = std::chrono::milliseconds(Field<int64_t>(*j, "played_ms", update.playedTime.count()));
             spent.version = Field<int64_t>(*j, "version", spent.version);
           }
         } else if (answer.status != 0) {
           options_.messages.Line(options_.server + " did not keep the saved game (" + std::to_string(answer.status) +
                                  ")");
         }
         Log("commit", ToString(status));
         done(status, spent);
       });
}

void RemoteGameServices::ReadBinaryData(const SavedGame& game,
                                        std::function<void(RequestStatus, std::vector<uint8_t>)> done) {
  if (!game.isOpen || !authenticated_) {
    const RequestStatus status = authenticated_ ? RequestStatus::BadInputError : RequestStatus::AuthenticationError;
    Later([status, done = std::move(done)] { done(status, {}); });
    return;
  }
  Call({"GET", "/v1/saves/" + game.name + "/data", "", ""}, [this, done = std::move(done)](const HttpAnswer& answer) {
    RequestStatus status = StatusOf(answer);
    std::vector<uint8_t> data;
    if (status == RequestStatus::Success) {
      const auto j = JsonOf(answer);
      // After a good status two things can still fail: the body is no JSON object, or its text
      // does not decode. Both leave bytes unset and end as InternalError with empty data.
      std::optional<std::vector<uint8_t>> bytes = j ? Base64Decode(Field<std::string>(*j, "data", "")) : std::nullopt;
      if (bytes) data = std::move(*bytes);
      else status = RequestStatus::InternalError;
    }
    Log("read", ToString(status));
    done(status, std::move(data));
  });
}

}  // namespace eng
