/*
 * Turns time points into local date text and seconds of the day, and carries out desktop requests
 * through SDL and xdg-open. OpenUrl first collects launchers that have ended, then checks the
 * address, starts xdg-open and keeps its process id in launchers_. A launcher that exits with an
 * error is therefore reported during a later OpenUrl call, not when it fails.
 */
#include "platform/Os.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace eng {
namespace {

std::tm LocalTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

std::string LocalDateTimeText(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTime(when);
  std::array<char, 32> text{};
  const size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text.data(), n);
}

double LocalTimeOfDaySeconds(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTime(when);
  // Rounding down, not toward zero, keeps the fraction in [0, 1) for times before 1970 too.
  const double fraction =
      std::chrono::duration<double>(when - std::chrono::floor<std::chrono::seconds>(when)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

bool IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // With a signed char, UTF-8 bytes above 0x7f would be negative and count as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

void DesktopOs::KeepScreenAwake() {
  SDL_DisableScreenSaver();
}

void DesktopOs::OpenUrl(const std::string& url) {
  ReapFinishedLaunchers();
  if (!IsWebAddress(url)) {
    messages_.Line("not opening \"" + url + "\": only http:// and https:// addresses are opened");
    return;
  }
  std::string program = "xdg-open";
  std::string argument = url;
  // The argument vector takes writable char pointers, hence the local copies, and must end with a
  // null.
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    messages_.Line("could not start xdg-open for " + url + ": " + std::strerror(error) +
                   " (is xdg-utils installed?)");
    return;
  }
  launchers_.push_back(pid);
}

void DesktopOs::ReapFinishedLaunchers() {
  std::erase_if(launchers_, [this](int pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      messages_.Line("xdg-open could not open an address (exit status " + std::to_string(WEXITSTATUS(status)) +
                     ")");
    // waitpid gives 0 while the launcher still runs, which keeps its id; its own pid or -1 drops
    // it.
    return done != 0;
  });
}

}  // namespace eng
