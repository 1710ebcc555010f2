/*
 * Reads whole files and replaces them so that a crash leaves either the old or the new content. A
 * replacement goes through a temporary file in the same directory: written, flushed, then renamed
 * over the target, after which the directory itself is flushed. The steps depend on this order,
 * because a rename must not become visible on disk before the data it points to. Refused writes
 * surface as WriteError with the errno, while reads report their outcome in a status and do not
 * throw.
 */
#include "platform/DurableFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace eng {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0700;

// Takes a reason in words; EIO stands in when the caller has no errno of its own to pass on.
[[noreturn]] void Fail(std::string_view step, const std::filesystem::path& path, std::string_view reason,
                       int code = EIO) {
  throw WriteError(std::string(step) + " " + path.string() + " failed: " + std::string(reason), code);
}
[[noreturn]] void Fail(std::string_view step, const std::filesystem::path& path, int error) {
  Fail(step, path, WriteFailureText(error), error);
}

// Atomic, so that two threads of this process cannot draw the same number and share a temporary
// file.
std::atomic<unsigned> temporaryCount{0};

// A name no other writer uses: this process's id and a count of its own.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
  return WithSuffix(file, ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCount));
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close (a late write error) is seen.
  int Close() {
    const int result = ::close(fd_);
    // Forgotten even when close fails, so the destructor cannot close the number a second time,
    // when another thread may already have it for a different file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};


void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("writing", path, errno);
    }
    // write may take fewer bytes than offered: if 4096 of 10000 go through, the next round offers
    // the remaining 5904.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// Writes a new owner-only file with bytes and flushes it to disk; a stale file of that name is replaced.
// Failures name `target`, the file the bytes are for (a read-only disk is about it, not its temporary).
void WriteSyncedFile(const std::filesystem::path& path, std::string_view bytes, const std::filesystem::path& target) {
  // O_EXCL makes open fail on an existing name instead of writing into whatever is there.
  const auto create = [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode); };
  int opened = create();
  // A stale file can carry this name when an earlier process had the same id. It is removed and
  // creation tried once more; a second failure is reported below.
  if (opened < 0 && errno == EEXIST) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("removing the stale", path, errno);
    opened = create();
  }
  Descriptor fd(opened);
  if (fd.get() < 0) Fail("writing", target, errno);
  WriteAll(fd.get(), bytes, target);
  // Must come before the caller's rename, or a crash could leave the final name on a file whose
  // data never reached the disk.
  if (::fsync(fd.get()) != 0) Fail("flushing", target, errno);
  if (fd.Close() != 0) Fail("closing", target, errno);
}

// A hard link costs nothing; file systems without them get a flushed copy.
void KeepAsBackup(const std::filesystem::path& file, const std::filesystem::path& backup) {
  // link refuses an existing name, so the old backup has to go first; ENOENT just means there was
  // none.
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) Fail("removing the old backup", backup, errno);
  // Both names now share one file. The backup keeps the old content because the later rename swaps
  // the name and does not write into that file.
  if (::link(file.c_str(), backup.c_str()) == 0) return;
  const FileContents current = ReadWholeFile(file);
  if (current.status != FileContents::Status::kRead) Fail("reading for the backup", file, current.error, EIO);
  const std::filesystem::path temporary = TemporaryFor(backup);
  try {
    WriteSyncedFile(temporary, current.bytes, backup);
    if (::rename(temporary.c_str(), backup.c_str()) != 0) Fail("renaming the backup", temporary, errno);
  } catch (const WriteError&) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace

void SyncDirectory(const std::filesystem::path& directory) {
  Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) Fail("opening the directory", directory, errno);
  // Some file systems cannot flush a directory; the rename is then as durable as they make it.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
    Fail("flushing the directory", directory, errno);
}

namespace {

// lstat does not follow links, so a dangling link also counts as an existing name.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string WriteFailureText(int code) {
  switch (code) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the file system is read-only";
    case EACCES:
    case EPERM:
      return "permission denied (the directory is not writable)";
    default:
      return std::strerror(code);
  }
}

void CreatePrivateDirectories(const std::filesystem::path& directory) {
  std::filesystem::path partial;
  for (const auto& part : directory) {
    // For "a/b" the rounds make "a" with parent "." and then "a/b" with parent "a"; each parent
    // must exist before its child can be made.
    const std::filesystem::path parent = partial.empty() ? std::filesystem::path(".") : partial;
    partial /= part;
    if (::mkdir(partial.c_str(), kDirectoryMode) == 0) {
      SyncDirectory(parent);  // the new entry reaches the disk with its parent
    } else if (errno != EEXIST) {
      // Some file systems answer EINVAL rather than EEXIST for the root; a directory that is there is fine.
      const int error = errno;
      std::error_code ec;
      if (!std::filesystem::is_directory(partial, ec)) Fail("creating the directory", partial, error);
    }
  }
}

// The suffix goes after the extension: "save.json" with ".bak" becomes "save.json.bak".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  return std::filesystem::path(file.string() + std::string(suffix));
}

FileContents ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
  FileContents contents;
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // ENOTDIR means that a part of the path is no directory, so the file cannot exist either.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    contents.status = missing ? FileContents::Status::kMissing : FileContents::Status::kUnreadable;
    contents.error = std::strerror(errno);
    return contents;
  }
  struct stat info {};
  // Refuses by the reported size before reading. A size of zero or a failed fstat goes on to the
  // loop, which checks the limit again.
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0 && static_cast<uint64_t>(info.st_size) > maxBytes) {
    contents.status = FileContents::Status::kTooLarge;
    contents.error = "it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                     std::to_string(maxBytes) + " such a file may hold";
    return contents;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      contents.status = FileContents::Status::kUnreadable;
      contents.error = std::strerror(errno);
      return contents;
    }
    contents.bytes.append(buffer, static_cast<size_t>(n));
    // Checked after each chunk, so bytes overshoots the limit by at most one buffer before they
    // are dropped.
    if (contents.bytes.size() > maxBytes) {  // it grew while being read
      contents.status = FileContents::Status::kTooLarge;
      contents.error = "it holds more than the " + std::to_string(maxBytes) + " bytes such a file may hold";
      contents.bytes.clear();
      return contents;
    }
  }
  contents.status = FileContents::Status::kRead;
  return contents;
}

void ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes,
                        const std::filesystem::path& backup) {
  const std::filesystem::path directory =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  CreatePrivateDirectories(directory);
  const std::filesystem::path temporary = TemporaryFor(file);
  try {
    WriteSyncedFile(temporary, bytes, file);
    // The backup is touched only once the new content is safely on disk; a full disk during the
    // write thus leaves the previous backup as it was.
    if (!backup.empty() && Exists(file)) KeepAsBackup(file, backup);
    if (::rename(temporary.c_str(), file.c_str()) != 0) Fail("renaming the new file over", file, errno);
  } catch (const WriteError&) {
    ::unlink(temporary.c_str());  // a half-written file must not fill the disk further
    throw;
  }
  // Outside the try, since the temporary name is gone after the rename. A throw from here means
  // the new content is already in place, though its directory entry may not survive a crash.
  SyncDirectory(directory);
}

void RemoveStrayTemporaries(const std::filesystem::path& directory) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) continue;
    const std::string_view rest = std::string_view(name).substr(at + 4);
    // Accepts "save.tmp" and "save.tmp-1234-7" but leaves "save.tmp-old", whose tail has letters,
    // and "save.tmpl".
    const bool temporary =
        rest.empty() || (rest[0] == '-' && rest.find_first_not_of("0123456789-") == std::string_view::npos);
    if (temporary && it->is_regular_file(error)) ::unlink(it->path().c_str());
  }
}

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view kind) {
  // Counts up to the first unused name, because rename would silently replace an existing file:
  // with "x.damaged-1" taken, the file becomes "x.damaged-2".
  for (int n = 1;; ++n) {
    const std::filesystem::path aside = WithSuffix(file, '.' + std::string(kind) + "-" + std::to_string(n));
    if (Exists(aside)) continue;
    if (::rename(file.c_str(), aside.c_str()) != 0) Fail("keeping aside", file, errno);
    return aside;
  }
}

}  // namespace eng
