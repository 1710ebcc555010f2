#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Whole-file reads and crash-safe replacement of small files the game owns (owner-only permissions).

struct FileContents {
  enum class Status { kRead, kMissing, kUnreadable };
  Status status = Status::kMissing;
  std::string bytes;
  std::string error;  // why it could not be read
};
FileContents ReadWholeFile(const std::filesystem::path& file);

// Replaces file with bytes so that a crash at any moment leaves the old or the new content whole:
// writes "<file>.tmp" and flushes it to disk, keeps the current file as backup (when there is one),
// renames the temporary file over file and flushes the directory (an empty backup path keeps none).
// Missing directories are made owner-only. Throws std::runtime_error naming the step and the path when the
// disk refuses.
void ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                        const std::filesystem::path& backup);

// Renames file to the first free "<file>.damaged-<n>" and gives that name; throws std::runtime_error
// when it cannot.
std::filesystem::path MoveAside(const std::filesystem::path& file);

// "<file><suffix>" next to file.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace eng
