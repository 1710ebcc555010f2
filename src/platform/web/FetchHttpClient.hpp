#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/HttpClient.hpp"

namespace web {

// The page's HttpClient: each call is one fetch of the page (the server must allow the page's origin),
// bounded by a time-out. Answers arrive from the browser's event loop between frames; Poll hands them
// on in the order the calls were sent, whatever order the network answers in. A page cannot wait, so
// Poll never blocks.
class FetchHttpClient final : public eng::HttpClient {
 public:
  explicit FetchHttpClient(std::string serverUrl, double answerSeconds = 10);
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void Send(eng::HttpCall call, std::function<void(eng::HttpAnswer)> done) override;
  void Poll(bool waitForAll) override;

  // From the page: the answer to call `call` of client `client` (gone clients' answers are dropped).
  static void Answered(int client, int64_t call, eng::HttpAnswer answer);

 private:
  struct Waiting {
    std::function<void(eng::HttpAnswer)> done;
    bool answered = false;
    eng::HttpAnswer answer;
  };

  int id_;
  std::string url_;
  double answerSeconds_;
  int64_t nextCall_ = 0;
  std::map<int64_t, Waiting> waiting_;  // by call, oldest first
};

}  // namespace web
