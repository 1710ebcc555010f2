/*
 * Sends HTTP calls through the browser's fetch and hands the answers back when the game polls.
 * Send files the completion under a call number and starts the fetch; later the page calls the
 * exported C function, and Answered merely stores the reply. Completions run in Poll, from the
 * lowest call number up. Client and call cross to JavaScript as plain numbers, so a reply that
 * comes after its client is gone finds no entry and is dropped.
 */
#include "platform/web/FetchHttpClient.hpp"

#include <emscripten.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace web {
namespace {

std::unordered_map<int, FetchHttpClient*>& Clients() {
  static std::unordered_map<int, FetchHttpClient*> clients;
  return clients;
}

// Ids start at 1 and are not handed out again, so a late answer for a destroyed client cannot land
// on a newer one.
int NextClientId() {
  static int next = 0;
  return ++next;
}

// Answers with Module._orbalune_http_answer(client, call, status, body, error); status 0 when nothing
// came back (no network, refused by the browser, too slow).
EM_JS(void, PageFetch, (int client, double call, const char* method, const char* url, const char* body,
                        const char* token, double seconds), {
  const verb = UTF8ToString(method);
  const where = UTF8ToString(url);
  const text = UTF8ToString(body);
  const bearer = UTF8ToString(token);
  const headers = {};
  if (text !== "") headers["Content-Type"] = "application/json";
  if (bearer !== "") headers["Authorization"] = "Bearer " + bearer;
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), seconds * 1000);
  const answer = (status, reply, error) => {
    clearTimeout(timer);
    Module.ccall("orbalune_http_answer", null, ["number", "number", "number", "string", "string"],
                 [client, call, status, reply, error]);
  };
  fetch(where, {method: verb, headers: headers, body: text === "" ? undefined : text, signal: stop.signal,
                cache: "no-store", credentials: "omit"})
    .then((response) => response.text().then((reply) => answer(response.status, reply, "")))
    .catch((e) => answer(0, "", stop.signal.aborted ? "no answer in " + seconds + " s" : String(e && e.message || e)));
});

}  // namespace

FetchHttpClient::FetchHttpClient(std::string serverUrl, double answerSeconds)
    : id_(NextClientId()), url_(std::move(serverUrl)), answerSeconds_(answerSeconds) {
  Clients()[id_] = this;
}

FetchHttpClient::~FetchHttpClient() {
  Clients().erase(id_);
}

void FetchHttpClient::Send(eng::HttpCall call, std::function<void(eng::HttpAnswer)> done) {
  const int64_t number = nextCall_++;
  waiting_[number].done = std::move(done);
  // The joined address is a temporary that lives until this call returns; that is enough because
  // PageFetch copies its strings into JavaScript before it starts the fetch. The number travels as
  // a double, exact up to 2^53.
  PageFetch(id_, static_cast<double>(number), call.method.c_str(), (url_ + call.path).c_str(), call.body.c_str(),
            call.token.c_str(), answerSeconds_);
}

void FetchHttpClient::Answered(int client, int64_t call, eng::HttpAnswer answer) {
  const auto found = Clients().find(client);
  if (found == Clients().end()) return;
  FetchHttpClient& self = *found->second;
  const auto waiting = self.waiting_.find(call);
  if (waiting == self.waiting_.end()) return;
  waiting->second.answered = true;
  waiting->second.answer = std::move(answer);
}

// With calls 0, 1 and 2 sent and only 1 and 2 answered, the loop stops at 0 and runs nothing; once
// 0 has its answer, one Poll runs all three.
void FetchHttpClient::Poll(bool) {
  // A completion may send the next call: take each one out before it runs.
  while (!waiting_.empty() && waiting_.begin()->second.answered) {
    Waiting next = std::move(waiting_.begin()->second);
    waiting_.erase(waiting_.begin());
    next.done(std::move(next.answer));
  }
}

}  // namespace web

namespace eng {

std::unique_ptr<HttpClient> OpenHttpClient(const std::string& serverUrl) {
  return std::make_unique<web::FetchHttpClient>(serverUrl);
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void orbalune_http_answer(int client, double call, int status, const char* body,
                                                          const char* error) {
  eng::HttpAnswer answer;
  answer.status = status;
  answer.body = body != nullptr ? body : "";
  answer.error = error != nullptr ? error : "";
  web::FetchHttpClient::Answered(client, static_cast<int64_t>(call), std::move(answer));
}
