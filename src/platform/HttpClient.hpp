#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct HttpCall {
  std::string method;  // GET, POST, PUT, DELETE
  std::string path;    // "/v1/me"
  std::string body;    // JSON, or empty
  std::string token;   // sent as a bearer token when not empty
};

struct HttpAnswer {
  int status = 0;  // 0: no answer (no connection, time-out)
  std::string body;
  std::string error;  // why there is no answer
};

// Talks to one server, off the caller's thread: calls go out in order, and their answers come back,
// in the same order, from Poll on the caller's thread.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void Send(HttpCall call, std::function<void(HttpAnswer)> done) = 0;
  // Runs the completions of the answers that have arrived; with waitForAll, first waits until every
  // call sent so far is answered (each is bounded by the client's time-outs).
  virtual void Poll(bool waitForAll) = 0;
};

// This build's client of `serverUrl` (as NormalizeServerUrl gives it): a worker thread on the desktop,
// the page's fetch in a browser.
std::unique_ptr<HttpClient> OpenHttpClient(const std::string& serverUrl);

}  // namespace eng
