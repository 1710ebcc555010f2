#include "app/Away.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/Game.hpp"
#include "core/CharConv.hpp"
#include "core/Rules.hpp"
#include "core/Tags.hpp"
#include "platform/GameObject.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// How often a long catch-up reaches the disk (wall-clock time).
constexpr std::chrono::milliseconds kCheckpointEvery{500};
// While catching up the store reaches the disk at checkpoints only.
constexpr std::chrono::milliseconds kNoFlush{std::chrono::hours(24 * 365)};

// Null when no object has the tag and also when the object lacks the component, so callers need
// one test.
template <class T>
T* Find(eng::Scene& scene, std::string_view tag) {
  eng::GameObject* object = scene.FindWithTag(tag);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

int64_t StatOf(const eng::Scene& scene, std::string_view name) {
  const auto& stats = scene.services().stats;
  auto it = stats.find(name);
  return it == stats.end() ? 0 : it->second;
}

std::string DoubleText(double value) {
  char text[64];
  auto [end, ec] = core::ToChars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

bool IsAwayKey(std::string_view key) {
  return key == kAwaySavedAtKey || key == kAwayRandomKey || key == kAwayStepLeftKey || key == kAwayUntilKey;
}

// Each pass reads a number and its unit and adds them up: "1h30m" is 3600 + 1800 = 5400. A number
// with no unit counts as seconds only when it is the whole text.
std::optional<double> ParseDuration(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double total = 0;
  size_t at = 0;
  bool any = false;
  while (at < text.size()) {
    double value = 0;
    auto [end, ec] = core::FromChars(text.data() + at, text.data() + text.size(), value);
    // Written as !(value >= 0) so that NaN is refused along with negative numbers.
    if (ec != std::errc() || !(value >= 0) || !std::isfinite(value)) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    double unit = 1;
    if (at < text.size()) {
      switch (text[at]) {
        case 's': unit = 1; break;
        case 'm': unit = 60; break;
        case 'h': unit = 3600; break;
        case 'd': unit = 86400; break;
        default: return std::nullopt;
      }
      ++at;
    } else if (any) {
      return std::nullopt;  // "1h30": a unit is needed after the first part
    }
    total += value * unit;
    any = true;
  }
  // Finite parts can still overflow when multiplied or added, so the sum is tested again; the
  // limit is a hundred years of 365 days.
  if (!std::isfinite(total) || total > 100 * 365 * 86400.0) return std::nullopt;
  return total;
}

// Rounds to whole seconds before splitting, so 59.6 becomes "1 min 0 s" and never "60 s". Only the
// two largest units are shown: 90061 s gives "1 d 1 h". Negative spans read as "0 s".
std::string DurationText(double seconds) {
  const auto whole = static_cast<int64_t>(std::llround(std::max(seconds, 0.0)));
  const int64_t days = whole / 86400, hours = whole % 86400 / 3600, minutes = whole % 3600 / 60, rest = whole % 60;
  char text[96];
  if (days > 0)
    std::snprintf(text, sizeof text, "%" PRId64 " d %" PRId64 " h", days, hours);
  else if (hours > 0)
    std::snprintf(text, sizeof text, "%" PRId64 " h %" PRId64 " min", hours, minutes);
  else if (minutes > 0)
    std::snprintf(text, sizeof text, "%" PRId64 " min %" PRId64 " s", minutes, rest);
  else
    std::snprintf(text, sizeof text, "%" PRId64 " s", rest);
  return text;
}

namespace {

// Nothing for a missing key, and nothing when digits are followed by other text: a half-read time
// would credit a wrong span.
std::optional<int64_t> MillisecondsOf(const eng::PrefStore& prefs, std::string_view key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key, "");
  int64_t ms = 0;
  auto [end, ec] = core::FromChars(text.data(), text.data() + text.size(), ms);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return ms;
}

}  // namespace

std::optional<int64_t> AwayClock::SavedAt(const eng::PrefStore& prefs) {
  return MillisecondsOf(prefs, kAwaySavedAtKey);
}

// With 1000 stored as accounted and 61000 as the goal, 60 seconds are owed. A missing time, or a
// goal not after the accounted time, owes nothing.
double AwayClock::Owed(const eng::PrefStore& prefs) {
  const std::optional<int64_t> saved = SavedAt(prefs), until = MillisecondsOf(prefs, kAwayUntilKey);
  if (!saved || !until || *until <= *saved) return 0;
  return std::min(static_cast<double>(*until - *saved) / 1000.0, kAwayCapSeconds);
}

// The three values describe one moment and are written together: a time without its matching
// generator state would make the resumed run differ from an unbroken one.
void AwayClock::Write(eng::PrefStore& prefs, const eng::Scene& scene, int64_t accountedUntilMs) {
  prefs.SetString(kAwaySavedAtKey, std::to_string(accountedUntilMs));
  const std::array<uint64_t, 4> state = scene.services().random.State();
  char text[80];
  // Sixteen digits a word with leading zeros, 64 in all: Restore cuts the text at fixed places and
  // takes no other length.
  std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64 "%016" PRIx64 "%016" PRIx64, state[0], state[1],
                state[2], state[3]);
  prefs.SetString(kAwayRandomKey, text);
  prefs.SetString(kAwayStepLeftKey, DoubleText(scene.StepLeftover()));
}

// Generator and leftover are taken up independently; one that is missing or malformed leaves the
// scene's own value in place.
void AwayClock::Restore(const eng::PrefStore& prefs, eng::Scene& scene) {
  const std::string random = prefs.GetString(kAwayRandomKey, "");
  if (random.size() == 64) {
    std::array<uint64_t, 4> state{};
    bool ok = true;
    for (size_t i = 0; i < 4 && ok; ++i) {
      auto [end, ec] = core::FromChars(random.data() + 16 * i, random.data() + 16 * (i + 1), state[i], 16);
      // All sixteen characters must be read as hex; one bad word rejects the whole state, never
      // mixing old and new words.
      ok = ec == std::errc() && end == random.data() + 16 * (i + 1);
    }
    // An all-zero state would give zeros for ever; such a value was not written by us.
    if (ok && (state[0] | state[1] | state[2] | state[3]) != 0) scene.services().random.SetState(state);
  }
  const std::string left = prefs.GetString(kAwayStepLeftKey, "");
  double seconds = 0;
  auto [end, ec] = core::FromChars(left.data(), left.data() + left.size(), seconds);
  if (ec == std::errc() && end == left.data() + left.size()) scene.SetStepLeftover(seconds);
}

int64_t AwayClock::Milliseconds(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// What the catch-up takes from the live game and gives back at its end.
struct CatchUp::Held {
  eng::Input input;
  eng::Camera camera;
  std::chrono::milliseconds flushInterval{0};
  bool heldRun = false;  // the catch-up holds the run live (core/Holds.hpp) until its end
};

CatchUp::CatchUp(Game& game, double seconds, int64_t startMs, int64_t nowMs, std::optional<double> budgetSeconds,
                 bool startRun)
    : game_(game),
      seconds_(seconds),
      frames_(static_cast<uint64_t>(std::floor(seconds / kFrameSeconds + 1e-9))),
      startMs_(startMs),
      nowMs_(nowMs),
      budget_(budgetSeconds),
      wallStart_(std::chrono::steady_clock::now()),
      lastCheckpoint_(wallStart_),
      held_(std::make_unique<Held>()) {
  eng::Scene& scene = game_.scene();
  eng::Services& services = scene.services();
  if (services.prefs != nullptr) {
    held_->flushInterval = services.prefs->MinimumFlushInterval();
    services.prefs->SetMinimumFlushInterval(kNoFlush);
    // At the start the stored generator and leftover carry on from where the stored game was left;
    // inside a running session the live ones are already that.
    if (startRun) AwayClock::Restore(*services.prefs, scene);
    services.prefs->SetString(kAwayUntilKey, std::to_string(nowMs_));
  }
  // The title screen is not the run: the ship was left playing, so it plays on.
  if (auto* gm = Find<GMMove>(scene, core::kTagGM);
      gm != nullptr && startRun && !gm->GameStart() && gm->State().run.NewPlayer != 0) {
    gm->PushHold(core::Hold::CatchUp);
    held_->heldRun = true;
  }
  before_ = Measure();
  report_.seconds = seconds;
  report_.awaySeconds = seconds;
}

// Leaving without End counts as a session closing mid-way: nothing is estimated, but the progress
// is saved and the flush interval returned.
CatchUp::~CatchUp() {
  if (!ended_) End(false);
}

AwayGains CatchUp::Measure() const {
  AwayGains gains;
  eng::Scene& scene = game_.scene();
  const state::Wallet& wallet = game_.state().wallet;
  gains.money = wallet.Money;
  gains.kills = wallet.KillStones;
  gains.stones = wallet.Stone;
  gains.powerStones = wallet.PowerStone;
  gains.reached = StatOf(scene, "contacts");
  gains.starsMet = StatOf(scene, "stars.met");
  gains.earned = scene.services().ledger.earned;
  gains.lost = scene.services().ledger.lost;
  return gains;
}

// Multiplied from the frame count rather than summed frame by frame, so rounding errors do not
// pile up over a long span.
double CatchUp::PlayedSeconds() const {
  return static_cast<double>(framesPlayed_) * kFrameSeconds;
}

double CatchUp::WallSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

double CatchUp::Speed() const {
  const double wall = WallSeconds();
  return wall > 0 ? PlayedSeconds() / wall : 0;
}

// Start plus the played time, rounded down so that unplayed time is never claimed: from 1000000,
// 90 frames give 1001500. After the end it is the settled time.
int64_t CatchUp::AccountedUntilMs() const {
  if (ended_) return accountedMs_;
  return startMs_ + static_cast<int64_t>(std::floor(PlayedSeconds() * 1000));
}

void CatchUp::Checkpoint() {
  eng::PrefStore* prefs = game_.scene().services().prefs;
  if (prefs == nullptr) return;
  // Written ahead of the save so that clock and game go out in the same flush. Apart, a stop
  // between them would replay a stretch or lose one.
  AwayClock::Write(*prefs, game_.scene(), AccountedUntilMs());
  game_.SaveAndFlush();
}

bool CatchUp::Run(std::chrono::steady_clock::time_point until) {
  if (ended_) return true;
  eng::Scene& scene = game_.scene();
  eng::Services& services = scene.services();
  // No input: the pointer where a fresh start has it, no keys, the camera of the reference screen. The
  // player's own (the window's pointer) comes back after.
  held_->input = services.input;
  held_->camera = services.camera;
  services.input = eng::Input{};
  services.camera = eng::Camera{};
  // Gives input and camera back on each way out of Run, an exception included, so between slices
  // the session has its own again.
  struct GiveBack {
    eng::Services& services;
    Held& held;
    ~GiveBack() {
      services.input = held.input;
      services.camera = held.camera;
    }
  } giveBack{services, *held_};
  // In frames: 18000 for a long span. A span of 120 s gives 7200, all it has, so neither skip nor
  // budget can shorten it.
  const uint64_t leastExact =
      static_cast<uint64_t>(std::min(seconds_, kAwayLeastExactSeconds) / kFrameSeconds);
  while (framesPlayed_ < frames_) {
    // True here means that exact play is over, not that every frame was played; End sees the
    // missing frames and estimates them. `skipped` stays false when the budget was the cause.
    if (framesPlayed_ >= leastExact && (skip_ || (budget_ && WallSeconds() >= *budget_))) {
      report_.skipped = skip_;
      return true;
    }
    // A few frames between looks at the clock: it costs more than a frame at the lightest load.
    for (int i = 0; i < 16 && framesPlayed_ < frames_; ++i) {
      scene.Frame(kFrameSeconds);
      ++framesPlayed_;
      // The game's quit (its exit dialog) cannot be asked for with no input; a pause by a cloud
      // operation ends with its reply, which comes as frames go.
    }
    // One reading of the clock serves both the checkpoint and the deadline.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheckpoint_ >= kCheckpointEvery) {
      lastCheckpoint_ = now;
      Checkpoint();
    }
    // Tested after the batch, so a call with frames left makes progress even when `until` has
    // already passed.
    if (now >= until) return framesPlayed_ >= frames_;
  }
  return true;
}

AwayReport CatchUp::End(bool estimate) {
  if (ended_) return report_;
  eng::Scene& scene = game_.scene();
  eng::Services& services = scene.services();
  const AwayGains after = Measure();
  report_.exactSeconds = PlayedSeconds();
  report_.catchUpWallSeconds = WallSeconds();
  AwayGains& gains = report_.gains;
  gains.money = after.money - before_.money;
  gains.kills = after.kills - before_.kills;
  gains.stones = after.stones - before_.stones;
  gains.powerStones = after.powerStones - before_.powerStones;
  gains.reached = after.reached - before_.reached;
  gains.starsMet = after.starsMet - before_.starsMet;
  gains.earned = after.earned - before_.earned;
  gains.lost = after.lost - before_.lost;

  const bool complete = framesPlayed_ >= frames_;
  if (!complete && estimate && report_.exactSeconds > 0) {
    // The rest at the rates of the played stretch, never above them: whole units, rounded down.
    const double rest = seconds_ - report_.exactSeconds;
    const double share = rest / report_.exactSeconds;
    AwayGains& more = report_.estimatedGains;
    more.money = std::floor(gains.money * share);
    more.earned = std::floor(gains.earned * share);  // what the player is told of; the money is below
    more.lost = std::floor(gains.lost * share);
    more.kills = static_cast<int64_t>(std::floor(static_cast<double>(gains.kills) * share));
    more.stones = static_cast<int64_t>(std::floor(static_cast<double>(gains.stones) * share));
    more.powerStones = static_cast<int64_t>(std::floor(static_cast<double>(gains.powerStones) * share));
    more.reached = static_cast<int64_t>(std::floor(static_cast<double>(gains.reached) * share));
    more.starsMet = static_cast<int64_t>(std::floor(static_cast<double>(gains.starsMet) * share));
    state::Wallet& wallet = game_.state().wallet;
    const state::Wallet before = wallet;
    if (more.money >= 0)
      wallet.Earn(more.money);
    else
      wallet.Pay(-more.money);
    wallet.AddKills(std::max<int64_t>(more.kills, 0));
    wallet.AddStones(std::max<int64_t>(more.stones, 0));
    wallet.AddPowerStones(std::max<int64_t>(more.powerStones, 0));
    // What the caps let through.
    more.money = wallet.Money - before.Money;
    more.kills = wallet.KillStones - before.KillStones;
    more.stones = wallet.Stone - before.Stone;
    more.powerStones = wallet.PowerStone - before.PowerStone;
    more.reached = std::max<int64_t>(more.reached, 0);
    more.starsMet = std::max<int64_t>(more.starsMet, 0);
    report_.estimatedSeconds = rest;
    gains.money += more.money;
    gains.earned += more.earned;
    gains.lost += more.lost;
    gains.kills += more.kills;
    gains.stones += more.stones;
    gains.powerStones += more.powerStones;
    gains.reached += more.reached;
    gains.starsMet += more.starsMet;
  }
  const bool settled = complete || (estimate && report_.exactSeconds > 0);
  accountedMs_ = settled ? nowMs_ : AccountedUntilMs();

  // The run goes back to how it was left: the title where it was shown, the player's input.
  if (held_->heldRun)
    if (auto* gm = Find<GMMove>(scene, core::kTagGM)) gm->PopHold(core::Hold::CatchUp);
  if (services.prefs != nullptr) {
    AwayClock::Write(*services.prefs, scene, accountedMs_);
    if (settled) services.prefs->DeleteKey(kAwayUntilKey);
    game_.SaveAndFlush();
    services.prefs->SetMinimumFlushInterval(held_->flushInterval);
  }
  ended_ = true;
  return report_;
}

}  // namespace app
