#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/Recording.hpp"

namespace app {

// Where a recorded session starts: its seed, services mode, the hash of its scene data's values and
// every file of its data directory (the preference store, the saved games, the services' records), less
// the recording itself when it is written there. Throws RecordingError when a file cannot be read.
Recording RecordingStart(uint64_t seed, const std::string& services, const std::filesystem::path& sceneFile,
                         const std::filesystem::path& dataDir, const std::filesystem::path& recordFile);

// Whether a recording's scene hash names this scene data: its values hash (scene::SceneData), or, for
// recordings made while the hash covered the file's bytes, those bytes or an earlier text of the
// shipped file that gives the same values.
bool MadeWithScene(uint64_t recordedHash, uint64_t valuesHash, const std::filesystem::path& sceneFile);

// Puts a recording's starting files into a data directory, with owner-only permissions.
// Throws RecordingError when the disk refuses.
void WriteStartFiles(const Recording& recording, const std::filesystem::path& dataDir);

}  // namespace app
