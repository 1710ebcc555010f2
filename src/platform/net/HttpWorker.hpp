#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/HttpClient.hpp"

namespace eng {

// The desktop's HttpClient: one worker thread with one keep-alive connection to the server.
class HttpWorker final : public HttpClient {
 public:
  // serverUrl as NormalizeServerUrl gives it.
  explicit HttpWorker(std::string serverUrl, double connectSeconds = 3, double answerSeconds = 8);
  ~HttpWorker() override;
  void Send(HttpCall call, std::function<void(HttpAnswer)> done) override;
  void Poll(bool waitForAll) override;

  // One call, on the caller's thread (the command-line tools).
  static HttpAnswer Call(const std::string& serverUrl, const HttpCall& call);

 private:
  struct Job {
    HttpCall call;
    std::function<void(HttpAnswer)> done;
    HttpAnswer answer;
  };
  void Work();

  std::string url_;
  double connectSeconds_, answerSeconds_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_, answered_;
  size_t busy_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace eng
