#pragma once
// A virtual X display (Xvfb) for tests of the real window, and programs run beside it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// The program's path when it is on the PATH.
inline std::optional<std::filesystem::path> OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A program started in the background (output to `log`), stopped when it goes out of scope.
class Background {
 public:
  Background(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             const std::filesystem::path& log) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr)) ::_exit(127);
      for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
      std::vector<std::string> copies(command);
      std::vector<char*> argv;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Background() {
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The exit code once it has ended within `seconds`, else nullopt (it is left running).
  std::optional<int> Wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// An Xvfb server on a display number it picks itself; `display` is empty when it did not start.
class XServer {
 public:
  XServer(const std::filesystem::path& xvfb, const std::filesystem::path& log) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // The server inherits the pipe's writing end and writes the display number there once it accepts
    // clients; a server that fails closes it.
    server_.emplace(std::vector<std::string>{xvfb.string(), "-displayfd", std::to_string(fds[1]), "-screen",
                                             "0", "1024x1280x24", "-nolisten", "tcp"},
                    std::vector<std::string>{}, log);
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&ready, 1, kStartMs) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  std::string display;

 private:
  static constexpr int kStartMs = 10000;
  std::optional<Background> server_;
};

}  // namespace e2e
