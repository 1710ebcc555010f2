#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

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

// The parsed content of one file, or why there is none. A damaged or unreadable file is renamed aside
// first, so that the next write cannot lose it; the problem says where it went, for the caller's stderr.
template <class T>
struct LoadedFile {
  std::optional<T> value;
  bool missing = false;
  std::string problem;
};

// `parse` maps the bytes to std::variant<T, std::string>: the value, or the reason it is refused.
template <class T, class Parse>
LoadedFile<T> LoadParsedFile(const std::filesystem::path& file, Parse parse) {
  LoadedFile<T> loaded;
  const FileContents contents = ReadWholeFile(file);
  if (contents.status == FileContents::Status::kMissing) {
    loaded.missing = true;
    return loaded;
  }
  if (contents.status == FileContents::Status::kRead) {
    auto parsed = parse(contents.bytes);
    if (auto* value = std::get_if<T>(&parsed)) {
      loaded.value = std::move(*value);
      return loaded;
    }
    loaded.problem = file.string() + " is damaged (" + std::get<std::string>(parsed) + ")";
  } else {
    loaded.problem = file.string() + " cannot be read (" + contents.error + ")";
  }
  try {
    loaded.problem += "; kept it as " + MoveAside(file).string();
  } catch (const std::runtime_error& e) {
    loaded.problem += std::string("; ") + e.what();
  }
  return loaded;
}

// "<file><suffix>" next to file.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace eng
