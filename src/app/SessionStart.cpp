#include "app/SessionStart.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/StateHash.hpp"
#include "platform/DirectoryLock.hpp"
#include "scene/SceneData.hpp"

namespace app {

namespace {

// The data directory holds small files (a store of a few hundred keys, saved games of a few kilobytes);
// anything larger is not the game's and stays out of the recording.
constexpr std::uintmax_t kLargestStartFile = 16 * 1024 * 1024;

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Texts of data/scene.toml from before recordings carried the values hash, with the values hash of the
// file that replaced them: the same values under other spellings, so their recordings still replay.
struct EarlierText {
  uint64_t bytesHash, valuesHash;
};
constexpr EarlierText kEarlierShippedTexts[] = {
    // Before each key was declared once: camera.halfHeight, ship.CoolMax, triggers.magnet_radius and the
    // UFO bullet's FarAway, UFOMax and UFOCur.
    {0x539410cefbd5bc25ull, 0xc51464df1955980eull},
};

}  // namespace

Recording RecordingStart(uint64_t seed, const std::string& services, const std::filesystem::path& sceneFile,
                         const std::filesystem::path& dataDir, const std::filesystem::path& recordFile) {
  Recording start;
  start.seed = seed;
  start.services = services;
  try {
    start.sceneHash = scene::LoadSceneData(sceneFile).valuesHash;
  } catch (const std::exception& e) {
    throw RecordingError(e.what());
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, error))
    if (entry.is_regular_file() && entry.file_size() <= kLargestStartFile &&
        entry.path().filename() != eng::DirectoryLock::kFileName &&  // who holds it is not game state
        !std::filesystem::equivalent(entry.path(), recordFile, error))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) throw RecordingError("cannot read " + file.string() + " for the recording's starting state");
    start.startFiles.push_back({file.filename().string(), bytes.str()});
  }
  return start;
}

bool MadeWithScene(uint64_t recordedHash, uint64_t valuesHash, const std::filesystem::path& sceneFile) {
  if (recordedHash == valuesHash) return true;
  for (const EarlierText& text : kEarlierShippedTexts)
    if (text.bytesHash == recordedHash && text.valuesHash == valuesHash) return true;
  try {
    return HashOfFile(sceneFile) == recordedHash;
  } catch (const std::exception&) {
    return false;
  }
}

void WriteStartFiles(const Recording& recording, const std::filesystem::path& dataDir) {
  for (const Recording::File& file : recording.startFiles) {
    if (!IsPlainName(file.name)) throw RecordingError("the recording names a starting file '" + file.name + "' outside the data directory");
    const auto path = dataDir / file.name;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << file.bytes;
      if (!out) throw RecordingError("cannot write " + path.string());
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
  }
}

}  // namespace app
