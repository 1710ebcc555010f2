/*
 * Turns the text of a services mode into a ServicesMode, or into a message saying why it was
 * refused. The text is either "normal", a server address, or a comma-separated list whose items
 * are applied from left to right to one mode object. The first bad item ends the parse, and the
 * half-filled mode is dropped with it. Server addresses go through NormalizeServerUrl, which can
 * also be called by itself.
 */
#include "platform/ServicesMode.hpp"
#include "core/CharConv.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace eng {
namespace {

constexpr std::array<std::pair<std::string_view, RequestStatus>, 4> kStatuses = {{
    {"timeout", RequestStatus::TimeoutError},
    {"internal", RequestStatus::InternalError},
    {"auth", RequestStatus::AuthenticationError},
    {"bad-input", RequestStatus::BadInputError},
}};

constexpr std::string_view kUsage =
    "use 'normal' or a comma-separated list of: signed-out, slow, latency=SECONDS, "
    "fail-open[=STATUS], fail-commit[=STATUS], fail-read[=STATUS] (STATUS: timeout, internal, auth, "
    "bad-input)";

std::optional<RequestStatus> StatusNamed(std::string_view name) {
  // No name means the item had no '=', so a plain "fail-open" fails with InternalError.
  if (name.empty()) return RequestStatus::InternalError;
  for (const auto& [text, status] : kStatuses)
    if (text == name) return status;
  return std::nullopt;
}

std::optional<double> Seconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = core::FromChars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "2.5" passes, "2.5s" does not. The finite check is
  // needed for not-a-number, which would slip through both range comparisons.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
      value > kMaxServicesLatency)
    return std::nullopt;
  return value;
}

// Applies one item to the mode; false when it is not one.
bool Apply(std::string_view item, ServicesMode& mode, std::string& problem) {
  const size_t equals = item.find('=');
  // Without '=', the count is npos and the name is the whole item.
  const std::string_view name = item.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
  // Refused here so that further down an empty value can only mean there was no '='. Otherwise
  // "slow=" would pass as "slow".
  if (equals != std::string_view::npos && value.empty()) {
    problem = '\'' + std::string(item) + "' has nothing after '='";
    return false;
  }
  if (name == "signed-out" || name == "slow") {
    if (!value.empty()) {
      problem = '\'' + std::string(name) + "' takes no value";
      return false;
    }
    if (name == "signed-out")
      mode.signedOut = true;
    else
      mode.latencySeconds = kSlowServicesLatency;
    return true;
  }
  if (name == "latency") {
    mode.latencySeconds = Seconds(value);
    if (!mode.latencySeconds)
      problem = "latency needs a number of seconds from 0 to 3600, not '" + std::string(value) + "'";
    return mode.latencySeconds.has_value();
  }
  // Pointers to members let one loop serve the three failure settings, which differ only in the
  // field they fill.
  const std::pair<std::string_view, std::optional<RequestStatus> ServicesMode::*> failures[] = {
      {"fail-open", &ServicesMode::failOpen},
      {"fail-commit", &ServicesMode::failCommit},
      {"fail-read", &ServicesMode::failRead},
  };
  for (const auto& [failName, field] : failures) {
    if (name != failName) continue;
    // An unknown status leaves the field empty, which is how the next two lines recognise the
    // failure.
    mode.*field = StatusNamed(value);
    if (!(mode.*field)) problem = "unknown status '" + std::string(value) + "'";
    return (mode.*field).has_value();
  }
  problem = "unknown item '" + std::string(item) + "'";
  return false;
}

}  // namespace

std::variant<ServicesMode, std::string> ParseServicesMode(std::string_view text) {
  ServicesMode mode;
  // Matches only as the whole text; in a list, "normal" is an unknown item.
  if (text == "normal") return mode;
  // Tested before the text is split, so an address takes up the whole text and cannot be combined
  // with list items.
  if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) {
    mode.server = NormalizeServerUrl(std::string(text));
    if (!mode.server) return "services server '" + std::string(text) + "': expected http://HOST:PORT or https://HOST[:PORT]";
    return mode;
  }
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    std::string problem;
    // Empty text, a doubled comma and a trailing comma all end here. For "slow," the second round
    // starts at the text's end, where substr still gives an empty item.
    if (item.empty()) problem = "an empty item";
    if (problem.empty() && Apply(item, mode, problem)) {
      if (comma == std::string_view::npos) return mode;
      start = comma + 1;
      continue;
    }
    return "services mode '" + std::string(text) + "': " + problem + "; " + std::string(kUsage);
  }
}

std::optional<std::string> NormalizeServerUrl(const std::string& url) {
  std::string rest;
  if (url.rfind("http://", 0) == 0) rest = url.substr(7);
  else if (url.rfind("https://", 0) == 0) rest = url.substr(8);
  else return std::nullopt;
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  // The length is measured without the scheme and the trailing slashes.
  if (rest.empty() || rest.size() > 255) return std::nullopt;
  // A '/' is not accepted, so an address with a path is refused; only slashes at the end have been
  // removed by now.
  for (char c : rest) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return std::nullopt;
  }
  return url.substr(0, url.size() - (url.size() - (url.find("://") + 3 + rest.size())));
}

}  // namespace eng
