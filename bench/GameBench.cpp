// The whole game at the two ends of its life: a new player at Earth, and the heaviest late game
// (every add-on at its maximum, the penetration and warp upgrades at their ends, 1,900 light-years),
// set up as a player's stored state. Figures: headless speed (simulated seconds per wall second), the
// fixed step's median and 99th percentile, start-up to the first frame, and the game's peak memory.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/DataDirectory.hpp"
#include "app/HeadlessDevice.hpp"
#include "app/Session.hpp"
#include "platform/GameObject.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Ui.hpp"
#include "platform/headless/HeadlessClock.hpp"

uint64_t BenchAllocations();  // FixedStepBench.cpp counts them

namespace {

using WallClock = std::chrono::steady_clock;

constexpr double kFrame = eng::VirtualClock::kFrameSeconds;

// Simulated seconds each figure plays; the build's smoke test (ORBALUNE_BENCH_SHORT set) plays a second.
double GameSeconds(double full) { return std::getenv("ORBALUNE_BENCH_SHORT") != nullptr ? 1 : full; }
int64_t Frames(double seconds) { return static_cast<int64_t>(GameSeconds(seconds) / kFrame); }

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbalune-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

enum class Load { Earth, Heaviest };

// The late game as a player's store holds it: the shop's maxima (M 500, P 50, the rest 5,000), the
// penetration upgrades where their effect stops (20,000), warp E at its 1,920 light-years (384),
// a basic weapon at 5,000 and the money and stones at their caps.
void StoreHeaviestState(const std::filesystem::path& dataDir) {
  eng::PrefStore store(app::PrefsFile(dataDir));
  for (int i = 0; i < 16; ++i) store.SetInt("AddonLev" + std::to_string(i), i == 12 ? 500 : i == 15 ? 50 : 5000);
  for (int i = 0; i < 4; ++i) store.SetInt("SuperLevels" + std::to_string(i), 20000);
  store.SetInt("SuperLevels4", 384);
  store.SetInt("BasicLevel", 5000);
  store.SetFloat("LightYear", 1900);
  store.SetFloat("BestLightYear", 1900);
  store.SetString("SMoney", "500000000000");
  store.SetInt("PowerStone", 2000000000);
  store.SetInt("NewPlayer", 1);
  store.Flush();
}

void PressButton(eng::Scene& scene, std::string_view action) {
  if (eng::UiButton* button = eng::FindButtonByAction(scene, action)) button->Click();
}

// A game as a headless session plays it (Session::Step on the headless device at full speed): its
// store written at most every 200 ms of wall time, sounds counted, the title and the comic passed.
class Session {
 public:
  explicit Session(Load load, uint64_t seed = 1) : data_(scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml")) {
    app::EnsureDataDirectory(dir_.path());
    if (load == Load::Heaviest) StoreHeaviestState(dir_.path());
    app::SessionConfig config;
    config.dataDir = dir_.path();
    config.seed = seed;
    session_ = std::make_unique<app::Session>(std::make_unique<app::HeadlessDevice>(kLongest, app::Speed::Max), data_,
                                              config, out_, err_);
    Frame();
    PressButton(session_->scene(), "GMMove.MainStart");
    PressButton(session_->scene(), "GMMove.CartoonStart");
  }
  void Frame() { session_->Step(); }
  // Plays until the pools have filled and every weapon fires.
  void WarmUp(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Frame();
  }
  eng::Scene& scene() { return session_->scene(); }

 private:
  static constexpr double kLongest = 10 * 24 * 3600;  // beyond any figure's play
  TempDir dir_;
  scene::SceneData data_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::Session> session_;
};

// Simulated seconds per wall second, frames of 1/60 s as a headless session plays them, and the heap
// allocations of a fixed step (of a frame, over the steps played: the frames without one allocate too).
void HeadlessSpeed(benchmark::State& state, Load load) {
  Session session(load);
  session.WarmUp(GameSeconds(60));
  const uint64_t allocationsBefore = BenchAllocations();
  const uint64_t stepsBefore = session.scene().FixedStepCount();
  const auto start = WallClock::now();
  for (auto _ : state) session.Frame();
  const double wall = std::chrono::duration<double>(WallClock::now() - start).count();
  state.counters["x_real_time"] = static_cast<double>(state.iterations()) * kFrame / wall;
  const auto steps = static_cast<double>(session.scene().FixedStepCount() - stepsBefore);
  state.counters["allocs_per_step"] = static_cast<double>(BenchAllocations() - allocationsBefore) / std::max(1.0, steps);
  // How full the pools run: the objects in play and, of them, the meteors, UFOs, pirates and bullets.
  size_t inPlay = 0;
  for (const eng::GameObject* object : session.scene().ObjectsInCreationOrder())
    if (!object->isTemplate() && object->activeInHierarchy()) ++inPlay;
  state.counters["in_play"] = static_cast<double>(inPlay);
  state.counters["mobs"] = static_cast<double>(session.scene().FindAllWithTag("Mob").size());
}
void BM_HeadlessSpeed_Earth(benchmark::State& state) { HeadlessSpeed(state, Load::Earth); }
void BM_HeadlessSpeed_Heaviest(benchmark::State& state) { HeadlessSpeed(state, Load::Heaviest); }
BENCHMARK(BM_HeadlessSpeed_Earth)->Unit(benchmark::kMicrosecond)->Iterations(Frames(600));
BENCHMARK(BM_HeadlessSpeed_Heaviest)->Unit(benchmark::kMicrosecond)->Iterations(Frames(600));

// Time away caught up as a returning player's start plays it: the start-up frame, then the span played
// through the game's own frames with nothing drawn. Earth: eight hours, all of it exact (`wall_s`, goal
// at most 5 s on one core). Heaviest: a week away within the window's default budget of 20 s of wall
// time (`exact_h`, goal at least 1 hour played exactly; the rest is estimated).
void CatchUp(benchmark::State& state, Load load, double awaySeconds, std::optional<double> budget) {
  for (auto _ : state) {
    TempDir dir;
    app::EnsureDataDirectory(dir.path());
    if (load == Load::Heaviest) StoreHeaviestState(dir.path());
    else {
      eng::PrefStore store(app::PrefsFile(dir.path()));
      store.SetInt("NewPlayer", 1);
      store.Flush();
    }
    const scene::SceneData data = scene::LoadSceneData(ORBALUNE_SOURCE_DATA_DIR "/scene.toml");
    app::SessionConfig config;
    config.dataDir = dir.path();
    config.away.enabled = true;
    config.away.forcedSeconds = awaySeconds;
    config.away.budgetSeconds = budget;
    std::ostringstream out, err;
    app::Session session(std::make_unique<app::HeadlessDevice>(1.0, app::Speed::Max), data, config, out, err);
    session.Step();  // the start-up frame, and the catch-up after it
    const std::optional<app::AwayReport>& away = session.away();
    if (!away) throw std::runtime_error("no catch-up ran");
    state.counters["wall_s"] = away->catchUpWallSeconds;
    state.counters["x_real_time"] = away->exactSeconds / away->catchUpWallSeconds;
    state.counters["exact_h"] = away->exactSeconds / 3600;
    state.counters["estimated_h"] = away->estimatedSeconds / 3600;
  }
}

void BM_CatchUp_Earth8h(benchmark::State& state) { CatchUp(state, Load::Earth, GameSeconds(8 * 3600), std::nullopt); }
void BM_CatchUp_HeaviestWeek(benchmark::State& state) {
  const bool shortRun = std::getenv("ORBALUNE_BENCH_SHORT") != nullptr;
  CatchUp(state, Load::Heaviest, shortRun ? 400 : 7 * 86400.0, shortRun ? 0.2 : 20.0);
}
BENCHMARK(BM_CatchUp_Earth8h)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CatchUp_HeaviestWeek)->Unit(benchmark::kSecond)->Iterations(1);

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
  return samples[at];
}

// The fixed step at the heaviest load. Frames of 1/60 s run one fixed step or none (five of six run
// one); a step's cost is the time of a frame that ran one, less the median frame that ran none (the
// per-frame hooks, animators, destroys and the store's flush, paid whether or not a step runs).
void BM_FixedStep_Heaviest(benchmark::State& state) {
  Session session(Load::Heaviest);
  session.WarmUp(GameSeconds(60));
  std::vector<double> withStep, withoutStep;
  withStep.reserve(static_cast<size_t>(state.max_iterations));
  withoutStep.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const uint64_t steps = session.scene().FixedStepCount();
    const auto start = WallClock::now();
    session.Frame();
    const double micros = std::chrono::duration<double, std::micro>(WallClock::now() - start).count();
    const uint64_t ran = session.scene().FixedStepCount() - steps;
    if (ran == 1) withStep.push_back(micros);
    else if (ran == 0) withoutStep.push_back(micros);
  }
  const double frameAlone = Percentile(withoutStep, 0.5);
  state.counters["step_median_us"] = Percentile(withStep, 0.5) - frameAlone;
  state.counters["step_p99_us"] = Percentile(withStep, 0.99) - frameAlone;
  state.counters["step_max_us"] = Percentile(withStep, 1.0) - frameAlone;
  state.counters["frame_without_step_us"] = frameAlone;
}
BENCHMARK(BM_FixedStep_Heaviest)->Unit(benchmark::kMicrosecond)->Iterations(Frames(600));

// In the process: reading and checking the scene data, building the scene (pools, templates, the
// interface), loading the store and running the first frame.
void BM_StartUp_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Session session(Load::Earth);
    benchmark::DoNotOptimize(session.scene().FrameCount());
  }
}
BENCHMARK(BM_StartUp_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

struct ChildRun {
  double wallSeconds;
  double peakMegabytes;
};

// VmHWM of a running process once it runs the game's binary (before its exec it is a copy of this
// one); 0 until then and once it is gone.
double HighWaterMegabytes(pid_t pid) {
  std::error_code error;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (std::filesystem::read_symlink(proc + "/exe", error) != std::filesystem::canonical(ORBALUNE_BINARY, error)) return 0;
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Runs the game's binary to its end; its wall time and peak resident memory.
ChildRun RunGame(const std::vector<std::string>& args) {
  const auto start = WallClock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    std::string binary = ORBALUNE_BINARY;
    argv.push_back(binary.data());
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  // The child's own high-water mark, read while it runs: the resource usage that wait reports also
  // counts the pages it shared with this (much larger) process between fork and exec.
  int status = 0;
  double peak = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    peak = std::max(peak, HighWaterMegabytes(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the game's binary failed");
  return {std::chrono::duration<double>(WallClock::now() - start).count(), peak};
}

// The whole binary: process start, the command line, the scene, one frame, the save and the exit.
void BM_StartUp_Process(benchmark::State& state) {
  double slowest = 0;
  for (auto _ : state) {
    TempDir dir;
    const ChildRun run = RunGame({"--headless", "--seconds", "0.02", "--data-dir", (dir.path() / "data").string()});
    slowest = std::max(slowest, run.wallSeconds);
  }
  state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_StartUp_Process)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with the first frame drawn by the software renderer (the art painted, the frame written as
// a PNG file): the start-up a player waits for, without a display.
void BM_StartUp_ProcessDrawn(benchmark::State& state) {
  double slowest = 0;
  for (auto _ : state) {
    TempDir dir;
    const ChildRun run = RunGame({"--headless", "--seconds", "0.02", "--data-dir", (dir.path() / "data").string(),
                                  "--screenshot", (dir.path() / "first.png").string()});
    slowest = std::max(slowest, run.wallSeconds);
  }
  state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_StartUp_ProcessDrawn)->Unit(benchmark::kMillisecond)->Iterations(10);

// Ten simulated minutes of the heaviest late game in the game's binary: its peak resident memory.
void BM_PeakMemory_Heaviest(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    TempDir dir;
    StoreHeaviestState(dir.path());
    const ChildRun run = RunGame({"--headless", "--seconds", std::to_string(GameSeconds(600)), "--autostart",
                                  "--data-dir", dir.path().string()});
    peak = std::max(peak, run.peakMegabytes);
  }
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_PeakMemory_Heaviest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
