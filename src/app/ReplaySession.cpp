/*
 * Sets up and runs one replay from start to exit code. The recording and scene data are read and
 * matched first, then the start files are written to a data directory, and last a session is
 * stepped until it ends. The device and the input observer share the recording and the ReplayOs,
 * so those must outlive the session's use of them.
 */
#include "app/ReplaySession.hpp"

#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/DataDirectory.hpp"
#include "app/Recording.hpp"
#include "app/ReplayDevice.hpp"
#include "app/ReplayInput.hpp"
#include "app/Session.hpp"
#include "app/SessionStart.hpp"
#include "app/StateHash.hpp"
#include "app/autoplay/AutoplayObservers.hpp"
#include "platform/ServicesMode.hpp"

namespace app {

namespace {

// The replay's data directory: removed at the end when it is a temporary one.
class ReplayDirectory {
 public:
  explicit ReplayDirectory(const std::optional<std::filesystem::path>& given) {
    if (given) {
      path_ = *given;
      std::error_code error;
      // A path that does not exist yet passes this test; EnsureDataDirectory is called on it
      // afterwards.
      if (std::filesystem::exists(path_, error) && !std::filesystem::is_empty(path_, error))
        throw RecordingError(path_.string() + " is not empty: a replay starts from the recorded files in an empty "
                             "data directory (give a new one, or none for a temporary one)");
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orbalune-replay-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real path after the call.
    if (::mkdtemp(pattern.data()) == nullptr) throw RecordingError("cannot make a temporary data directory");
    path_ = pattern;
    temporary_ = true;
  }
  ~ReplayDirectory() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor. A
    // directory given by the user is left in place.
    if (temporary_) std::filesystem::remove_all(path_, ignored);
  }
  ReplayDirectory(const ReplayDirectory&) = delete;
  ReplayDirectory& operator=(const ReplayDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

}  // namespace

int Replay(const PlayOptions& options, const std::optional<std::filesystem::path>& dataDir, std::ostream& out,
           std::ostream& err) {
  Recording recording;
  scene::SceneData data;
  eng::ServicesMode servicesMode;
  // All checks of the recording come before a directory is made, so an unusable one leaves nothing
  // behind.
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

  // Optional so that it can be built inside the try block yet live until the function returns.
  // Being declared before the session, it is destroyed after it, and the files are not removed
  // under a running session. If writing the start files fails, the early return still removes a
  // temporary directory.
  std::optional<ReplayDirectory> directory;
  try {
    directory.emplace(dataDir);
    EnsureDataDirectory(directory->path());
    WriteStartFiles(recording, directory->path());
  } catch (const std::exception& e) {
    err << "orbalune: --replay: " << e.what() << "\n";
    return 1;
  }

  SessionConfig config;
  config.dataDir = directory->path();
  config.seed = recording.seed;
  config.servicesMode = servicesMode;
  config.summary = options.summary;
  auto device = std::make_unique<ReplayDevice>(recording);
  // Taken before the move, which leaves device null. The ReplayOs is a member of the heap object,
  // so its address does not change.
  const ReplayOs& os = device->replayOs();
  Session session(std::move(device), data, config, out, err);
  session.Observe(std::make_unique<ReplayInput>(recording, os, err), Session::Stage::Input);
  if (options.report)
    session.Observe(std::make_unique<ReportObserver>(session.scene(), options.report), Session::Stage::Watch);
  // The body is empty because Step does the whole frame and returns false when the session is
  // over.
  while (session.Step()) {
  }
  return session.Finish();
}

}  // namespace app
