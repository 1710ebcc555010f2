#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// One writer per data directory: an advisory lock (flock) on "orbalune.lock" in it, held for as long
// as the object lives and released by the kernel when the process ends in any way (kill -9 included),
// so the next start takes it. The file names its holder (process id and what it is), for the message
// a refused second writer gives.
class DirectoryLock {
 public:
  static constexpr std::string_view kFileName = "orbalune.lock";

  // Takes the lock for `holder` ("a game in a window", "prefs set" ...); or the reason it cannot,
  // naming the directory and the process that holds it.
  static std::variant<std::unique_ptr<DirectoryLock>, std::string> Take(const std::filesystem::path& directory,
                                                                      std::string_view holder);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
