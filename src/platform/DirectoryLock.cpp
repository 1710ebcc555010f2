#include "platform/DirectoryLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// "pid 1234\nholder a headless run\n" → "process 1234, a headless run".
std::string HolderOf(int fd) {
  char buffer[512];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return "another process";
  std::string text(buffer, static_cast<size_t>(n));
  std::string pid, holder;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind("pid ", 0) == 0) pid = line.substr(4);
    if (line.rfind("holder ", 0) == 0) holder = line.substr(7);
    start = end + 1;
  }
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "another process";
  std::string printable;
  for (char c : holder)
    if (static_cast<unsigned char>(c) >= ' ' && c != 0x7f) printable += c;
  return "process " + pid + (printable.empty() ? "" : ", " + printable);
}

}  // namespace

std::variant<std::unique_ptr<DirectoryLock>, std::string> DirectoryLock::Take(const std::filesystem::path& directory,
                                                                            std::string_view holder) {
  const std::filesystem::path file = directory / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    // A directory that cannot be written: a lock on a read-only descriptor still keeps two games apart,
    // and without a lock file nobody can write there at all. The game then says it cannot save.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return std::unique_ptr<DirectoryLock>(new DirectoryLock(-1));
  }
  if (fd < 0) return "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    std::string why = error == EWOULDBLOCK
                          ? "the data directory " + directory.string() + " is in use by " + HolderOf(fd)
                          : "cannot lock " + file.string() + ": " + std::strerror(error);
    ::close(fd);
    return why;
  }
  const std::string text = "pid " + std::to_string(::getpid()) + "\nholder " + std::string(holder) + "\n";
  // Only for the message of a refused writer: a full disk must not stop the holder here.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
  return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // the kernel drops the lock with the last descriptor
}

}  // namespace eng
