/*
 * Runs the services server and the game as separate programs with fork and exec, and passes their
 * output through files. ServerProcess learns the server's port from a file the child writes, and
 * its Start and Stop can take turns over one database, with Stop before the next Start, as Start
 * overwrites the process id. RunGameWithInput instead waits for the game to end and returns its
 * exit code and both output streams.
 */
#pragma once
// The real orbalune-services binary as a child process, and the game's account commands with a
// password on standard input.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.hpp"
#include "e2e/RunBinary.hpp"

namespace servertest {

class ServerProcess {
 public:
  explicit ServerProcess(std::string db, const std::filesystem::path& dir, int port = 0)
      : db_(std::move(db)), dir_(dir) {
    Start(port);
  }
  ~ServerProcess() { Stop(SIGTERM); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  void Start(int port) {
    const std::filesystem::path portFile = dir_ / "port";
    // A port file left by an earlier run would end the wait below at once and yield the old port.
    std::filesystem::remove(portFile);
    pid_ = ::fork();
    if (pid_ == 0) {
      // Appending keeps the log of earlier runs when the server is started again.
      const int log = ::open((dir_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      const std::string listen = "127.0.0.1:" + std::to_string(port);
      ::execl(ORBALUNE_SERVICES_BINARY, ORBALUNE_SERVICES_BINARY, "--listen", listen.c_str(), "--db", db_.c_str(),
              "--port-file", portFile.c_str(), "--rate-address", "0", "--rate-account", "0", "--rate-signin", "0",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < giveUp) {
      int status = 0;
      // The child ended before it was ready, for instance with 127 because exec failed. This call
      // has already reaped it, so the id is cleared and Stop will not signal or wait for it.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(portFile)) << ReadAll(dir_ / "server.log");
    port_ = std::stoi(ReadAll(portFile));
  }
  // Ends it with this signal (SIGKILL: no chance to finish anything).
  void Stop(int signal) {
    // Also guards the kill: with -1 it would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    // Blocks until the child is gone, so it no longer holds the database or the port when Stop
    // returns.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const { return ReadAll(dir_ / "server.log"); }

 private:
  std::string db_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Runs the game with these arguments and `input` on its standard input.
inline e2e::Outcome RunGameWithInput(const std::vector<std::string>& args, const std::string& input) {
  apptest::TempDir capture;
  const auto inFile = capture.path() / "in";
  // A file holds the whole input up front, so there is no pipe to feed while the game runs.
  e2e::WriteFile(inFile, input);
  const auto outFile = capture.path() / "out", errFile = capture.path() / "err";
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(inFile.c_str(), "r", stdin) || !std::freopen(outFile.c_str(), "w", stdout) ||
        !std::freopen(errFile.c_str(), "w", stderr))
      ::_exit(127);
    // execv wants writable strings. The pointers are taken after the insert, which may move the
    // elements.
    std::vector<std::string> copies(args);
    copies.insert(copies.begin(), ORBALUNE_BINARY);
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  e2e::Outcome outcome;
  // A death by signal is reported as a shell does: signal 11 gives 139.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Both files are read before `capture` goes out of scope, as it owns their folder.
  outcome.out = e2e::ReadFile(outFile);
  outcome.err = e2e::ReadFile(errFile);
  return outcome;
}

}  // namespace servertest
