/*
 * Stands in for the game services in tests: requests are added to calls as text, in order, and
 * none is carried out. Only Authenticate keeps its completion, which waits in later until Pump
 * runs it; the other completions are dropped, so code waiting for one of them never hears back.
 * Tests set authenticated and signInResult directly to choose what the client reports.
 */
#pragma once
// Game services that only record what they are asked, in order; completions run when told.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/GameServices.hpp"

namespace services_test {

class RecordingGameServices : public eng::GameServices {
 public:
  void Initialize(const eng::ClientConfiguration& config) override {
    calls.push_back(config.savedGamesEnabled ? "Initialize(saved games)" : "Initialize()");
  }
  void SetDebugLog(bool on) override { calls.push_back(on ? "SetDebugLog(on)" : "SetDebugLog(off)"); }
  void Activate() override { calls.push_back("Activate"); }
  bool IsAuthenticated() const override { return authenticated; }
  void Authenticate(std::function<void(bool)> done) override {
    calls.push_back("Authenticate");
    // signInResult is read when the completion runs, not when it is queued, so a test may change
    // it in between. A successful result does not set authenticated.
    later.push_back([this, done] { done(signInResult); });
  }
  void SignOut() override {
    calls.push_back("SignOut");
    authenticated = false;
  }
  std::optional<std::string> PlayerName() const override { return std::string("name"); }
  std::optional<std::string> PlayerImage() const override { return std::string("picture"); }
  void ReportScore(int64_t score, const std::string& id, std::function<void(bool)>) override {
    calls.push_back("ReportScore(" + std::to_string(score) + ", " + id + ")");
  }
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)>) override {
    // The percentage is cut to a whole number, so 99.9 is recorded as 99.
    calls.push_back("ReportProgress(" + id + ", " + std::to_string(static_cast<int>(percent)) + ")");
  }
  void ShowLeaderboards() override { calls.push_back("ShowLeaderboards"); }
  void ShowAchievements() override { calls.push_back("ShowAchievements"); }
  void OpenWithAutomaticConflictResolution(const std::string& name, eng::DataSource, eng::ConflictStrategy,
                                           std::function<void(eng::RequestStatus, eng::SavedGame)>) override {
    calls.push_back("Open(" + name + ")");
  }
  void CommitUpdate(const eng::SavedGame&, const eng::SavedGameUpdate&, std::vector<uint8_t>,
                    std::function<void(eng::RequestStatus, eng::SavedGame)>) override {
    calls.push_back("Commit");
  }
  void ReadBinaryData(const eng::SavedGame&,
                      std::function<void(eng::RequestStatus, std::vector<uint8_t>)>) override {
    calls.push_back("Read");
  }
  void Pump(double) override {
    // The queue is moved out before anything runs. A completion that calls Authenticate again then
    // adds to later for the next Pump, instead of changing the deque this loop is walking.
    auto due = std::move(later);
    later.clear();
    for (auto& run : due) run();
  }

  std::vector<std::string> calls;
  std::deque<std::function<void()>> later;
  bool authenticated = false;
  bool signInResult = true;
};

}  // namespace services_test
