#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/GameServices.hpp"

namespace eng {

// How the local game services behave, for tests and demonstrations (the --services option).
struct ServicesMode {
  bool signedOut = false;                 // every sign-in fails
  std::optional<double> latencySeconds;   // replaces the configured latency
  std::optional<RequestStatus> failOpen;  // opening a saved game completes with this status
  std::optional<RequestStatus> failCommit;
  std::optional<RequestStatus> failRead;
  std::optional<std::string> server;      // the game services of this server instead of the local ones
  bool operator==(const ServicesMode&) const = default;
};

inline constexpr double kSlowServicesLatency = 3.0;
// Longer than anyone waits for an answer; beyond it a request would never complete in any run.
inline constexpr double kMaxServicesLatency = 3600.0;

// "normal", or items joined by ',': "signed-out", "slow" (3 s), "latency=SECONDS",
// "fail-open[=STATUS]", "fail-commit[=STATUS]", "fail-read[=STATUS]", where STATUS is one of
// timeout, internal (the default), auth, bad-input; or a server's address, "http://HOST:PORT" or
// "https://HOST[:PORT]". Gives the mode or the reason it is refused.
std::variant<ServicesMode, std::string> ParseServicesMode(std::string_view text);

// "http://host:port" or "https://host[:port]" without a path, query or user part; the address with
// no trailing '/', or none.
std::optional<std::string> NormalizeServerUrl(const std::string& url);

}  // namespace eng
