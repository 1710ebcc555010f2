/*
 * Turns the services mode text into a ServicesMode by exact, case-sensitive matching. The plain
 * words are tried first, then the fail form, whose two names are looked up in the tables below;
 * everything else ends in one shared error message.
 */
#include "app/ServicesMode.hpp"

#include <array>
#include <utility>

namespace app {

namespace {

template <class T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
  for (const auto& [key, value] : table)
    if (key == name) return value;
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, ServicesMode::Operation>, 3> kOperations{{
    {"open", ServicesMode::Operation::Open},
    {"commit", ServicesMode::Operation::Commit},
    {"read", ServicesMode::Operation::Read},
}};
constexpr std::array<std::pair<std::string_view, ServicesMode::Status>, 4> kStatuses{{
    {"timeout", ServicesMode::Status::Timeout},
    {"internal", ServicesMode::Status::Internal},
    {"authentication", ServicesMode::Status::Authentication},
    {"bad-input", ServicesMode::Status::BadInput},
}};

}  // namespace

std::optional<ServicesMode> ParseServicesMode(std::string_view text, std::string& why) {
  ServicesMode mode;
  if (text == "local") return mode;
  if (text == "signed-out") {
    mode.signedOut = true;
    return mode;
  }
  if (text == "slow") {
    mode.slow = true;
    return mode;
  }
  // A text shorter than the prefix is no problem: substr cuts the count to what is there.
  constexpr std::string_view kFail = "fail:";
  if (text.substr(0, kFail.size()) == kFail) {
    std::string_view rest = text.substr(kFail.size());
    // For "fail:read:timeout" the rest is "read:timeout" and colon is 4, giving "read" and
    // "timeout". Without a second colon the status stays empty, and with a third one it holds
    // "timeout:x", which no table entry matches; both are refused.
    size_t colon = rest.find(':');
    auto operation = Lookup(kOperations, rest.substr(0, colon));
    auto status = colon == std::string_view::npos ? std::nullopt : Lookup(kStatuses, rest.substr(colon + 1));
    if (operation && status) {
      mode.failing = *operation;
      mode.failStatus = *status;
      return mode;
    }
  }
  why = "unknown services mode '" + std::string(text) + "' (expected " + kServicesModeHelp + ")";
  return std::nullopt;
}

}  // namespace app
