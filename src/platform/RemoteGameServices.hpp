#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameServices.hpp"
#include "platform/HttpClient.hpp"
#include "platform/LocalGameServices.hpp"

namespace eng {

struct RemoteGameServicesOptions {
  std::string server;  // for messages
  std::string account;
  std::string token;  // empty: nobody is signed in, every sign-in fails
  std::vector<LocalServicesEntry> leaderboards;
  std::vector<LocalServicesEntry> achievements;
  // Headless runs: each Pump first waits for the answers of the calls sent so far, so the game's
  // clock, which runs far ahead of the wall clock, meets them at the same frames every run.
  bool waitForAnswers = false;
  double signInRetrySeconds = 15;  // after a sign-in met no server, it is tried again this often
};

// The game services of a server (orbalune-services): the same operations as the local ones, sent
// over HTTP by an HttpClient, off the main thread. Completions run from Pump on the main thread, in
// request order, no earlier than the second Pump after the request. Every failure maps to a request
// status: no answer to a time-out, a refused token to an authentication error (and the player is
// then signed out), a refused request to bad input, anything else to an internal error; the game's
// own failure paths take it from there.
//
// Sign-in checks the stored token with the server. When the server cannot be reached, the sign-in
// completes false and is tried again in the background; once it succeeds the player is signed in
// (the game asks IsAuthenticated before each cloud save).
class RemoteGameServices final : public GameServices {
 public:
  RemoteGameServices(RemoteGameServicesOptions options, std::unique_ptr<HttpClient> client);
  ~RemoteGameServices() override;

  void Initialize(const ClientConfiguration& config) override;
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Activate() override { activated_ = true; }

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(std::function<void(bool)> done) override;
  void SignOut() override;
  std::optional<std::string> PlayerName() const override;
  std::optional<std::string> PlayerImage() const override { return std::nullopt; }

  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;

  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source, ConflictStrategy strategy,
                                           std::function<void(RequestStatus, SavedGame)> done) override;
  void CommitUpdate(const SavedGame& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                    std::function<void(RequestStatus, SavedGame)> done) override;
  void ReadBinaryData(const SavedGame& game, std::function<void(RequestStatus, std::vector<uint8_t>)> done) override;

  const ServicesOverlay* Overlay() const override { return overlay_ ? &*overlay_ : nullptr; }
  void CloseOverlay() override { overlay_.reset(); }

  void Pump(double realSeconds) override;

  // How an answer maps to a request status.
  static RequestStatus StatusOf(const HttpAnswer& answer);

 private:
  // Sends a call; `then` runs on the main thread when it is answered, from a Pump at least two after now.
  void Call(HttpCall call, std::function<void(const HttpAnswer&)> then);
  // A completion with no call (a refusal known at once), delivered as late as a call's would be.
  void Later(std::function<void()> work);
  void CheckToken(std::function<void(bool)> done);
  void Log(const char* what, const std::string& outcome) const;
  ServicesOverlay SignInNeeded(const char* title) const;

  struct Ready {
    uint64_t requestPump;
    std::function<void()> work;
  };

  RemoteGameServicesOptions options_;
  std::unique_ptr<HttpClient> client_;
  ClientConfiguration config_;
  bool initialized_ = false;
  bool activated_ = false;
  bool authenticated_ = false;
  bool debugLog_ = false;
  bool retrySignIn_ = false;
  bool checking_ = false;
  double sinceSignInTry_ = 0;
  std::optional<ServicesOverlay> overlay_;
  std::deque<std::shared_ptr<Ready>> order_;  // every request, in order; work set once answered
  uint64_t pumps_ = 0;
};

}  // namespace eng
