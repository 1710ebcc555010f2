#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Session.hpp"
#include "platform/ServicesMode.hpp"

namespace app {

// The ways of playing a session: the desktop's window, a headless run, the browser's page. They differ
// only in the rows of SessionConfigFor; everything else a session is comes from the same choices.
enum class Player { Window, Headless, Page };

// A seen frame that stalls (a debugger, the window dragged, a busy tab) plays at most this long: a
// stall does not turn into a burst of game time.
inline constexpr double kLongestFrame = 0.25;

// What the command line, the data directory and the player's settings chose for a session.
struct SessionChoices {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  std::filesystem::path sceneFile;
  eng::ServicesMode servicesMode;
  std::string servicesText = "normal";
  std::string language = "ko";
  bool offlineProgress = true;               // the settings' "time away" row (window and page)
  std::optional<double> catchUpBudget;       // the settings' or the command line's, seconds of wall time
  std::optional<double> forcedAway;          // --away
  std::optional<std::filesystem::path> record, summary, screenshot;
};

// The session's configuration for a way of playing: how time away is credited (and whether at all),
// how long its exact play may take and in what slices, the rest as chosen.
SessionConfig SessionConfigFor(Player player, const SessionChoices& choices);

}  // namespace app
