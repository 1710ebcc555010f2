#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.hpp"

namespace eng {

// Operating-system services the game asks for.
class Os {
 public:
  virtual ~Os() = default;
  virtual void KeepScreenAwake() = 0;
  // Opens a web address in the browser (started with an argument vector, never through a shell).
  virtual void OpenUrl(const std::string& url) = 0;
  // Asks the application to quit at the end of the frame.
  virtual void Quit() { quitRequested = true; }
  bool quitRequested = false;

  // True where the player points with a finger (a phone, a tablet's browser), false with a mouse: the
  // prompts say "touch" or "click" accordingly.
  virtual bool PointsByTouch() const { return false; }

  // Local wall-clock time, for the date text of saved games.
  virtual std::chrono::system_clock::time_point Now() const { return std::chrono::system_clock::now(); }
};

// Records every request instead of acting: headless runs and tests.
class RecordingOs : public Os {
 public:
  void KeepScreenAwake() override { screenAwake = true; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
  bool PointsByTouch() const override { return touch; }
  bool screenAwake = false;
  bool touch = false;  // what PointsByTouch answers
  std::vector<std::string> openedUrls;
};

// The desktop: xdg-open for addresses, SDL's screen saver switch.
// OpenUrl refuses anything but an http(s) address with a line on stderr, and never waits for the
// browser: finished launchers are reaped on later calls.
class DesktopOs : public Os {
 public:
  // `messages`: where a refused address or a launcher that failed is reported.
  explicit DesktopOs(Messages messages = {}) : messages_(std::move(messages)) {}
  void KeepScreenAwake() override;
  void OpenUrl(const std::string& url) override;

 private:
  void ReapFinishedLaunchers();
  std::vector<int> launchers_;  // process ids of xdg-open runs not yet reaped
  Messages messages_;
};

// True for an http:// or https:// address with a host and no spaces or control characters.
bool IsWebAddress(std::string_view url);

// Local date and time of day in the general date-and-time form ("2026-12-23 14:05:09").
std::string LocalDateTimeText(std::chrono::system_clock::time_point when);
// Seconds since local midnight.
double LocalTimeOfDaySeconds(std::chrono::system_clock::time_point when);

}  // namespace eng
