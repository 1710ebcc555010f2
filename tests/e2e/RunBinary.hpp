/*
 * Runs programs as child processes for the tests and hands back exit code and captured output.
 * RunGame puts the built binary's path in front of the arguments and goes through RunProgram,
 * which waits for the child to end before it reads the output.
 */
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/TempDir.hpp"

namespace e2e {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// A file that cannot be opened reads as empty text.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Runs a program found on the PATH with these arguments (no shell) and extra environment variables
// ("NAME=value"), its output captured.
inline Outcome RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment = {}) {
  apptest::TempDir capture;
  const auto outFile = capture.path() / "out", errFile = capture.path() / "err";
  pid_t pid = ::fork();
  if (pid == 0) {
    // Files, unlike pipes, need no reader while the child runs, so much output cannot block it
    // during the parent's waitpid.
    if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
      ::_exit(127);
    for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
    std::vector<std::string> copies(command);
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome outcome;
  // A child killed by a signal gives 128 plus its number, so SIGKILL (9) gives 137; a failed
  // redirect or exec gives 127.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadFile(outFile);
  outcome.err = ReadFile(errFile);
  return outcome;
}

// Runs the built game with these arguments.
inline Outcome RunGame(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), ORBALUNE_BINARY);
  return RunProgram(args, environment);
}

}  // namespace e2e
