/*
 * Answers game-service requests from files on this machine. A request copies what it needs into a
 * closure and goes through Later into one queue; Pump advances the clock and runs what is due, and
 * that work checks the state flags, uses the store and calls the completion. The flags therefore
 * count as they stand when the work runs, not when the request was made. Scores and progress live
 * in records_, loaded once at construction and written back whole, while saved games are read from
 * the store at each request.
 */
#include "platform/LocalGameServices.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "core/NumberText.hpp"

namespace eng {
namespace {

constexpr const char* kDefaultPlayerName = "플레이어";
constexpr const char* kSignInNeeded = "로그인이 필요합니다";

std::string PlayerNameFrom(const std::string& configured) {
  if (!configured.empty()) return configured;
  const char* user = std::getenv("USER");
  return user != nullptr && *user != '\0' ? user : kDefaultPlayerName;
}

// The records file separates its fields with spaces and its entries with newlines, so an
// identifier holding either would break its line. The cast keeps UTF-8 bytes above 0x7F from
// counting as negative, and so as control characters, where char is signed.
bool IsRecordId(const std::string& id) {
  return !id.empty() &&
         std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// No record and 0 read the same, as not achieved; 100 and above read as achieved, and what lies
// between is shown as a number with a percent sign.
std::string ProgressText(std::optional<double> percent) {
  if (!percent || *percent <= 0) return "미달성";
  if (*percent >= 100) return "달성";
  return core::FormatPattern(*percent, "0") + "%";
}

}  // namespace

// The members are initialised in the order the class declares them, and the later ones read
// options_, so options_ must stay declared first. A latency set in the mode wins over the one in
// the options.
LocalGameServices::LocalGameServices(LocalGameServicesOptions options)
    : options_(std::move(options)),
      store_(options_.dataDir, options_.messages),
      records_(store_.ReadRecords()),
      latency_(options_.mode.latencySeconds.value_or(options_.latencySeconds)) {
  options_.playerName = PlayerNameFrom(options_.playerName);
}

void LocalGameServices::Initialize(const ClientConfiguration& config) {
  config_ = config;
  initialized_ = true;
}

std::optional<std::string> LocalGameServices::PlayerName() const {
  if (!authenticated_) return std::nullopt;
  return options_.playerName;
}

// Notes the time and the Pump count at the request, the two things Pump checks. Work still queued
// when this object is destroyed is dropped, and its completion never runs.
void LocalGameServices::Later(const char* what, std::function<void()> work) {
  pending_.push_back({clock_ + latency_, pumps_, what, std::move(work)});
}

void LocalGameServices::Log(const char* what, const char* outcome) const {
  if (debugLog_) std::fprintf(stderr, "game services: %s: %s\n", what, outcome);
}

// The Pump count holds work back even at zero latency: a request made when pumps_ is 5 fails 5 + 1
// < 6 at the next Pump and passes 5 + 1 < 7 at the one after. Only the front is examined, so a
// request that is not yet due also holds back those behind it, even if SetLatency has since given
// them an earlier time.
void LocalGameServices::Pump(double realSeconds) {
  clock_ += realSeconds;
  ++pumps_;
  // In request order; what a completion asks for waits for a later Pump.
  while (!pending_.empty() && pending_.front().due <= clock_ && pending_.front().queuedAtPump + 1 < pumps_) {
    // Taken off the queue before it runs, so work that queues more requests or pumps again does
    // not meet this entry a second time.
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    next.work();
  }
}

// Initialize and Activate may still come after this call, as long as they come before the work
// runs. A failed attempt leaves an earlier sign-in as it was.
void LocalGameServices::Authenticate(std::function<void(bool)> done) {
  Later("sign-in", [this, done = std::move(done)] {
    const bool ok = initialized_ && activated_ && !options_.mode.signedOut;
    if (ok) authenticated_ = true;
    Log("sign-in", ok ? "signed in" : "failed");
    done(ok);
  });
}

// A disk that refuses is said once, not at every report; the records stay in memory and the next
// report that changes them tries again.
bool LocalGameServices::SaveRecords() {
  try {
    store_.WriteRecords(records_);
    if (recordsFailing_) options_.messages.Line("the game-services records are stored again");
    recordsFailing_ = false;
    return true;
  } catch (const std::runtime_error& e) {
    if (!recordsFailing_) options_.messages.Line(std::string("game-services records not stored: ") + e.what());
    recordsFailing_ = true;
    return false;
  }
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
  Later("score", [this, score, leaderboardId, done = std::move(done)] {
    bool ok = authenticated_ && IsRecordId(leaderboardId);
    if (ok) {
      // try_emplace inserts only when the board has no score yet, so a first score is stored even
      // if it is 0 or negative. With a best of 1200, a report of 900 writes nothing and still
      // succeeds, while 1500 replaces it and is saved.
      auto [best, added] = records_.bestScores.try_emplace(leaderboardId, score);
      if (added || score > best->second) {
        best->second = score;
        ok = SaveRecords();
      }
    }
    Log("score", ok ? "kept" : "refused");
    done(ok);
  });
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> done) {
  Later("achievement", [this, achievementId, percent, done = std::move(done)] {
    // NaN has to be stopped here: clamp would let it through, and DecodeRecords refuses a whole
    // file that holds a progress that is not finite.
    bool ok = authenticated_ && IsRecordId(achievementId) && std::isfinite(percent);
    if (ok) {
      // 130 is kept as 100 and -5 as 0. Progress only rises, so a lower report succeeds without a
      // write.
      const double clamped = std::clamp(percent, 0.0, 100.0);
      auto [progress, added] = records_.achievementPercent.try_emplace(achievementId, clamped);
      if (added || clamped > progress->second) {
        progress->second = clamped;
        ok = SaveRecords();
      }
    }
    Log("achievement", ok ? "kept" : "refused");
    done(ok);
  });
}

ServicesOverlay LocalGameServices::LeaderboardScreen() const {
  ServicesOverlay screen{"리더보드", {}};
  if (!authenticated_) {
    screen.rows.emplace_back(kSignInNeeded, "");
    return screen;
  }
  screen.rows.emplace_back("플레이어", options_.playerName);
  for (const LocalServicesEntry& board : options_.leaderboards) {
    const auto best = records_.bestScores.find(board.id);
    const bool scored = best != records_.bestScores.end();
    const std::string score = scored ? core::FormatPattern(static_cast<double>(best->second), "#,##0") : "-";
    screen.rows.emplace_back(board.title, score);
    // Kept on this machine, a board holds this player alone: first once there is a score.
    screen.boards.push_back({board.title, {{scored ? 1 : 0, options_.playerName, score, true}}});
  }
  return screen;
}

ServicesOverlay LocalGameServices::AchievementScreen() const {
  ServicesOverlay screen{"업적", {}};
  if (!authenticated_) {
    screen.rows.emplace_back(kSignInNeeded, "");
    return screen;
  }
  // The configured list decides the rows and their order; progress recorded under an identifier
  // outside it is kept but not shown.
  for (const LocalServicesEntry& achievement : options_.achievements) {
    const auto found = records_.achievementPercent.find(achievement.id);
    screen.rows.emplace_back(achievement.title, ProgressText(found == records_.achievementPercent.end()
                                                                 ? std::nullopt
                                                                 : std::optional<double>(found->second)));
  }
  return screen;
}

void LocalGameServices::ShowLeaderboards() {
  // The overlay is a copy made when this work runs, so reports that complete while it is open do
  // not change it.
  Later("leaderboards", [this] { overlay_ = LeaderboardScreen(); });
}

void LocalGameServices::ShowAchievements() {
  Later("achievements", [this] { overlay_ = AchievementScreen(); });
}

// The order decides which reason is given: a failure forced by the mode shows only once the
// configuration and the sign-in are in order. A signed-out player with failOpen set gets
// AuthenticationError.
std::optional<RequestStatus> LocalGameServices::SavedGameRefusal(std::optional<RequestStatus> failure) const {
  if (!initialized_ || !config_.savedGamesEnabled) return RequestStatus::InternalError;
  if (!authenticated_) return RequestStatus::AuthenticationError;
  return failure;
}

void LocalGameServices::OpenWithAutomaticConflictResolution(
    const std::string& name, DataSource /*source*/, ConflictStrategy /*strategy*/,
    std::function<void(RequestStatus, SavedGame)> done) {
  Later("open", [this, name, done = std::move(done)] {
    SavedGame game{name, "", std::chrono::milliseconds(0), false};
    std::optional<RequestStatus> refusal = SavedGameRefusal(options_.mode.failOpen);
    // Checked before the store is asked, because SavedGameFile throws on such a name.
    if (!refusal && !LocalServicesStore::IsValidSavedGameName(name)) refusal = RequestStatus::BadInputError;
    if (!refusal) {
      // A name with nothing stored still opens with Success, with an empty description and zero
      // play time; that is how a new saved game begins. The data is left to ReadBinaryData.
      if (const auto stored = store_.ReadSavedGame(name)) {
        game.description = stored->description;
        game.totalPlaytime = stored->playedTime;
      }
      game.isOpen = true;
    }
    const RequestStatus status = refusal.value_or(RequestStatus::Success);
    Log("open", ToString(status));
    done(status, game);
  });
}

void LocalGameServices::CommitUpdate(const SavedGame& game, const SavedGameUpdate& update,
                                     std::vector<uint8_t> data,
                                     std::function<void(RequestStatus, SavedGame)> done) {
  // `game = game` makes a copy that is not const; a plain capture of the const reference would
  // stay const even in a mutable lambda. The changes below reach the caller only through the
  // handle given to the completion.
  Later("commit", [this, game = game, update, data = std::move(data), done = std::move(done)]() mutable {
    std::optional<RequestStatus> refusal = SavedGameRefusal(options_.mode.failCommit);
    if (!refusal && !game.isOpen) refusal = RequestStatus::BadInputError;
    if (!refusal) {
      try {
        store_.WriteSavedGame(game.name, {update.playedTime, update.description, std::move(data)});
        // Updated only after the write returns, so a failed commit hands back the old description
        // and play time.
        game.description = update.description;
        game.totalPlaytime = update.playedTime;
      } catch (const std::runtime_error& e) {
        options_.messages.Line("saved game '" + game.name + "' not written: " + e.what());
        refusal = RequestStatus::InternalError;
      }
    }
    game.isOpen = false;  // a committed handle is spent
    const RequestStatus status = refusal.value_or(RequestStatus::Success);
    Log("commit", ToString(status));
    done(status, game);
  });
}

void LocalGameServices::ReadBinaryData(const SavedGame& game,
                                       std::function<void(RequestStatus, std::vector<uint8_t>)> done) {
  Later("read", [this, game, done = std::move(done)] {
    std::optional<RequestStatus> refusal = SavedGameRefusal(options_.mode.failRead);
    if (!refusal && !game.isOpen) refusal = RequestStatus::BadInputError;
    std::vector<uint8_t> data;
    if (!refusal) {
      // Nothing stored gives Success with empty data, as for a newly opened game. The handle stays
      // open, so it can still be committed after reading.
      if (auto stored = store_.ReadSavedGame(game.name)) data = std::move(stored->data);
    }
    const RequestStatus status = refusal.value_or(RequestStatus::Success);
    Log("read", ToString(status));
    done(status, std::move(data));
  });
}

}  // namespace eng
