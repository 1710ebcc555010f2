#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

// A request as the services see it: complete, its body within the limit, its path decoded.
struct HttpRequest {
  std::string method;
  std::string path;   // percent-decoded, without the query
  std::string query;  // as sent, after '?'
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;
  // The route's captures: [0] the whole path, [1]... its groups.
  std::vector<std::string> matches;

  // The first header of that name (names compare without case), or empty.
  std::string Header(std::string_view name) const;
  // A query parameter, decoded; none when absent.
  std::optional<std::string> Param(std::string_view key) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;
  // For the log and the metrics only: the route that answered ("/v1/saves/{name}"), or what refused
  // the request before any route did.
  std::string route;
  std::string error;   // the refusal's code, when there is one
  std::string detail;  // what went wrong inside (log only, never sent)

  void SetHeader(std::string name, std::string value);
  bool HasHeader(std::string_view name) const;
};

// "%41" → "A"; none when a '%' is not followed by two hex digits. `plusIsSpace` for query parts.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

}  // namespace server
