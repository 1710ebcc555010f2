#include "app/ReplaySession.hpp"

#include <chrono>
#include <cstdlib>
#include <ostream>

#include "app/DataDirectory.hpp"
#include "app/Game.hpp"
#include "app/PlaySession.hpp"
#include "app/Recording.hpp"
#include "app/ReplayPlayer.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "app/Summary.hpp"
#include "platform/ServicesMode.hpp"
#include "platform/headless/CountingAudio.hpp"

namespace app {

namespace {

constexpr std::chrono::milliseconds kReplayFlushInterval{200};

// The replay's data directory: removed at the end when it is a temporary one.
class ReplayDirectory {
 public:
  explicit ReplayDirectory(const std::optional<std::filesystem::path>& given) {
    if (given) {
      path_ = *given;
      std::error_code error;
      if (std::filesystem::exists(path_, error) && !std::filesystem::is_empty(path_, error))
        throw RecordingError(path_.string() + " is not empty: a replay starts from the recorded files in an empty "
                             "data directory (give a new one, or none for a temporary one)");
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orbalune-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw RecordingError("cannot make a temporary data directory");
    path_ = pattern;
    temporary_ = true;
  }
  ~ReplayDirectory() {
    std::error_code ignored;
    if (temporary_) std::filesystem::remove_all(path_, ignored);
  }
  ReplayDirectory(const ReplayDirectory&) = delete;
  ReplayDirectory& operator=(const ReplayDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

uint64_t FramesOf(const Recording& recording) {
  if (recording.endFrames) return *recording.endFrames;
  return recording.inputs.empty() ? 0 : recording.inputs.back().frame + 1;
}

}  // namespace

int Replay(const PlayOptions& options, const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
           std::ostream& err) {
  Recording recording;
  scene::SceneData data;
  eng::ServicesMode servicesMode;
  try {
    recording = ReadRecording(*options.replay);
    data = scene::LoadSceneData(options.sceneFile);
    if (!MadeWithScene(recording.sceneHash, data.valuesHash, options.sceneFile))
      throw RecordingError("the recording was made with other scene data (hash " + HexText(recording.sceneHash) + ", " +
                           options.sceneFile.string() + " has " + HexText(data.valuesHash) +
                           "): give the scene file it was made with (--scene FILE)");
    auto mode = eng::ParseServicesMode(recording.services);
    if (auto* why = std::get_if<std::string>(&mode)) throw RecordingError("its services mode: " + *why);
    servicesMode = std::get<eng::ServicesMode>(mode);
  } catch (const std::exception& e) {
    err << "orbalune: --replay: " << e.what() << "\n";
    return kExitUsage;
  }

  std::optional<ReplayDirectory> directory;
  try {
    directory.emplace(dataDir);
    EnsureDataDirectory(directory->path());
    WriteStartFiles(recording, directory->path());
  } catch (const std::exception& e) {
    err << "orbalune: --replay: " << e.what() << "\n";
    return 1;
  }

  eng::VirtualClock clock;
  ReplayOs os(clock, recording.inputs);
  eng::CountingAudio audio;
  GameConfig config{directory->path(), recording.seed, servicesMode, &os, &audio};
  config.minimumFlushInterval = kReplayFlushInterval;
  Game game(data, config);
  ReplayPlayer player(recording.inputs);

  const auto wallStart = std::chrono::steady_clock::now();
  RunFacts facts;
  const uint64_t frames = FramesOf(recording);
  // Device seconds as the recorded session counted them: frames × their length, run by run of one length.
  double runSeconds = eng::VirtualClock::kFrameSeconds;
  uint64_t runFrames = 0;
  while (clock.Frames() < frames && !os.quitRequested) {
    const double seconds = player.BeforeFrame(clock.Frames(), game.scene(), err);
    if (seconds != runSeconds) {
      facts.simulatedSeconds += static_cast<double>(runFrames) * runSeconds;
      runSeconds = seconds;
      runFrames = 0;
    }
    game.scene().Frame(seconds);
    clock.Tick();
    ++runFrames;
  }
  facts.simulatedSeconds += static_cast<double>(runFrames) * runSeconds;
  game.SaveAndFlush();
  facts.frames = clock.Frames();
  facts.quit = os.quitRequested;
  facts.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  facts.stateHash = StateHash(game.scene(), directory->path());

  out << SummaryLine(game.scene(), facts) << "\n";
  if (options.summary && !WriteTextFile(*options.summary, SummaryJson(game.scene(), facts), err)) return 1;
  if (!recording.endHash) {
    out << "orbalune: replay: the recording has no end (its session stopped before finishing it); replayed "
        << facts.frames << " frames to state hash " << facts.stateHash << ", nothing to compare with\n";
    return 0;
  }
  if (*recording.endHash != facts.stateHash || player.Misses() > 0 || os.UnrecordedReadings() > 0) {
    err << "orbalune: replay: ended in another state than the recording (state hash " << facts.stateHash
        << ", recorded " << *recording.endHash << "; " << player.Misses() << " inputs missed, "
        << os.UnrecordedReadings() << " clock readings beyond the recorded ones)\n";
    return 1;
  }
  out << "orbalune: replay: ended in the recorded state (state hash " << facts.stateHash << ", " << facts.frames
      << " frames)\n";
  return 0;
}

}  // namespace app
