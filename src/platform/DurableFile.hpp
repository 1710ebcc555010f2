#pragma once
#include <cstdint>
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
  enum class Status { kRead, kMissing, kUnreadable, kTooLarge };
  Status status = Status::kMissing;
  std::string bytes;
  std::string error;  // why it could not be read
};
// A file larger than maxBytes is not read at all (kTooLarge, with its size in the error).
FileContents ReadWholeFile(const std::filesystem::path& file, size_t maxBytes = SIZE_MAX);

// A write the disk refused: what() names the step, the path and the reason in plain words; code is
// the errno (ENOSPC, EROFS, EACCES ...), so that callers can tell the player why.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};
// The reason of an errno in plain words: "the disk is full", "the file system is read-only" ...
std::string WriteFailureText(int code);

// Replaces file with bytes so that a crash at any moment leaves the old or the new content whole:
// writes a temporary file of its own ("<file>.tmp-<pid>-<n>", so that two writers never share one) and
// flushes it to disk, keeps the current file as backup (when there is one), renames the temporary file
// over file and flushes the directory (an empty backup path keeps none). Missing directories are made
// owner-only and their parents flushed. Throws WriteError naming the step and the path when the disk
// refuses; the temporary file is then removed.
void ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                        const std::filesystem::path& backup);

// Renames file to the first free "<file>.<kind>-<n>" ("damaged" unless told) and gives that name;
// throws WriteError when it cannot.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view kind = "damaged");

// Creates a directory owner-only (missing parents too, owner-only) and flushes the directory that holds
// each one it made, so that a crash cannot lose it; an existing one is left as it is. Throws WriteError.
void CreatePrivateDirectories(const std::filesystem::path& directory);

// The parsed content of one file, or why there is none. A damaged or unreadable file is renamed aside
// first (unless lookOnly), so that the next write cannot lose it; the problem says where it went, for
// the caller's stderr. A file above maxBytes counts as damaged without being read.
template <class T>
struct LoadedFile {
  std::optional<T> value;
  bool missing = false;
  std::string problem;
};

// `parse` maps the bytes to std::variant<T, std::string>: the value, or the reason it is refused.
template <class T, class Parse>
LoadedFile<T> LoadParsedFile(const std::filesystem::path& file, Parse parse, bool lookOnly = false,
                             size_t maxBytes = SIZE_MAX) {
  LoadedFile<T> loaded;
  const FileContents contents = ReadWholeFile(file, maxBytes);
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
  } else if (contents.status == FileContents::Status::kTooLarge) {
    loaded.problem = file.string() + " is damaged (" + contents.error + ")";
  } else {
    loaded.problem = file.string() + " cannot be read (" + contents.error + ")";
  }
  if (lookOnly) return loaded;
  try {
    loaded.problem += "; kept it as " + MoveAside(file).string();
  } catch (const std::runtime_error& e) {
    loaded.problem += std::string("; ") + e.what();
  }
  return loaded;
}

// Flushes a directory's entries to disk (file systems that cannot are let be). Throws WriteError.
void SyncDirectory(const std::filesystem::path& directory);

// Removes the temporary files that writers killed mid-write left in a directory ("<name>.tmp" and
// "<name>.tmp-<pid>-<n>"). Only for a caller that knows no other writer is at work there (it holds the
// directory's lock).
void RemoveStrayTemporaries(const std::filesystem::path& directory);

// "<file><suffix>" next to file.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace eng
