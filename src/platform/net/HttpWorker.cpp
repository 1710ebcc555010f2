/*
 * Runs HTTP calls on one worker thread so that the thread sending them need not wait for the
 * network. Send queues a job, Work performs the jobs one at a time in order, and Poll runs their
 * callbacks on the thread that calls it. The queues, busy_ and stopping_ are shared under mutex_,
 * and changed_ signals both new work and finished answers. Call bypasses all this and blocks its
 * caller.
 */
#include "platform/net/HttpWorker.hpp"

#include <httplib.h>

#include <cmath>

namespace eng {
namespace {

void SetTimeouts(httplib::Client& client, double connectSeconds, double answerSeconds) {
  // Whole seconds and leftover microseconds: 2.5 becomes {2, 500000}.
  auto split = [](double s) { return std::pair<time_t, time_t>(static_cast<time_t>(s), static_cast<time_t>(std::fmod(s, 1.0) * 1e6)); };
  const auto [cs, cu] = split(connectSeconds);
  const auto [as, au] = split(answerSeconds);
  client.set_connection_timeout(cs, cu);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(as, au);
  client.set_write_timeout(as, au);
}

HttpAnswer Perform(httplib::Client& client, const HttpCall& call) {
  httplib::Headers headers;
  if (!call.token.empty()) headers.emplace("Authorization", "Bearer " + call.token);
  const char* type = "application/json";
  auto send = [&]() -> httplib::Result {
    if (call.method == "POST") return client.Post(call.path, headers, call.body, type);
    if (call.method == "PUT") return client.Put(call.path, headers, call.body, type);
    if (call.method == "DELETE") return client.Delete(call.path, headers, call.body, type);
    return client.Get(call.path, headers);
  };
  httplib::Result result = send();
  // A kept-alive connection the server closed meanwhile fails at once: once more on a new one.
  if (!result && result.error() != httplib::Error::Connection && result.error() != httplib::Error::ConnectionTimeout)
    result = send();
  // Status 0 means no HTTP response came; an error status such as 404 is still an answer and keeps
  // its body.
  if (!result) return {0, {}, httplib::to_string(result.error())};
  return {result->status, result->body, {}};
}

}  // namespace

std::unique_ptr<HttpClient> OpenHttpClient(const std::string& serverUrl) {
  return std::make_unique<HttpWorker>(serverUrl);
}

HttpWorker::HttpWorker(std::string serverUrl, double connectSeconds, double answerSeconds)
    : url_(std::move(serverUrl)), connectSeconds_(connectSeconds), answerSeconds_(answerSeconds) {
  thread_ = std::thread([this] { Work(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Wakes an idle worker; a call already under way must finish or time out before the join
  // returns.
  changed_.notify_all();
  thread_.join();
}

void HttpWorker::Send(HttpCall call, std::function<void(HttpAnswer)> done) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(call), std::move(done), {}});
  }
  changed_.notify_all();
}

void HttpWorker::Poll(bool waitForAll) {
  std::deque<Job> ready;
  {
    std::unique_lock lock(mutex_);
    // busy_ covers the job that has left waiting_ but has no answer yet.
    if (waitForAll) changed_.wait(lock, [&] { return waiting_.empty() && busy_ == 0; });
    ready.swap(answered_);
  }
  // Callbacks run with the mutex released, so one may call Send without deadlocking.
  for (Job& job : ready) job.done(std::move(job.answer));
}

void HttpWorker::Work() {
  httplib::Client client(url_);
  SetTimeouts(client, connectSeconds_, answerSeconds_);
  client.set_keep_alive(true);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;  // unsent calls are dropped with the client
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    ++busy_;
    lock.unlock();
    job.answer = Perform(client, job.call);
    lock.lock();
    // Both changes happen under one lock, so a waiting Poll cannot see the worker idle before the
    // answer is queued.
    --busy_;
    answered_.push_back(std::move(job));
    changed_.notify_all();
  }
}

HttpAnswer HttpWorker::Call(const std::string& serverUrl, const HttpCall& call) {
  httplib::Client client(serverUrl);
  SetTimeouts(client, 5, 30);
  return Perform(client, call);
}

}  // namespace eng
