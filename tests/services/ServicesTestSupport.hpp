#pragma once
// Shared set-up of the game-services tests: a fresh data directory and local services ready to use.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/LocalGameServices.hpp"

#include "app/TempDir.hpp"

namespace services_test {

// A data directory of its own for the running test, removed afterwards.
using TempDataDir = apptest::TempDir;

// A mode from its command-line text ("fail-open=timeout").
inline eng::ServicesMode Mode(const std::string& text) {
  auto parsed = eng::ParseServicesMode(text);
  if (auto* problem = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *problem;
  return std::holds_alternative<eng::ServicesMode>(parsed) ? std::get<eng::ServicesMode>(parsed)
                                                           : eng::ServicesMode{};
}

inline eng::LocalGameServicesOptions Options(const std::filesystem::path& dataDir,
                                             eng::ServicesMode mode = {}) {
  eng::LocalGameServicesOptions options;
  options.dataDir = dataDir;
  options.playerName = "테스터";
  options.latencySeconds = 0;
  options.mode = mode;
  options.leaderboards = {{"board.distance", "최고 거리 (광년)"}, {"board.kills", "파괴한 운석"}};
  options.achievements = {{"ach.basic", "첫 기본 업그레이드"}, {"ach.a", "애드온 A 구입"}};
  return options;
}

// Pumps enough frames of 1/60 s for every request made so far to complete at zero latency.
inline void Settle(eng::GameServices& services, int frames = 3) {
  for (int i = 0; i < frames; ++i) services.Pump(1.0 / 60);
}

// Initialised with saved games, activated and, unless the mode is signed out, signed in.
inline std::unique_ptr<eng::LocalGameServices> SignedIn(const std::filesystem::path& dataDir,
                                                        eng::ServicesMode mode = {}) {
  auto services = std::make_unique<eng::LocalGameServices>(Options(dataDir, mode));
  services->Initialize({.savedGamesEnabled = true});
  services->Activate();
  services->Authenticate([](bool) {});
  Settle(*services);
  return services;
}

}  // namespace services_test
