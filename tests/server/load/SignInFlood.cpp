#include "SignInFlood.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace loadtest {
namespace {

int Connect(int port, int address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl((127u << 24) | (2u << 16) | static_cast<uint32_t>(address / 250) << 8 |
                               static_cast<uint32_t>(address % 250 + 1));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// One answer on the connection: its status, its body read; 0 when the connection ended.
int Exchange(int fd, const std::string& request) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return 0;
  std::string got;
  char buffer[2048];
  size_t headEnd = std::string::npos;
  size_t want = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10'000) <= 0) return 0;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return 0;
    got.append(buffer, static_cast<size_t>(n));
    if (headEnd == std::string::npos && (headEnd = got.find("\r\n\r\n")) != std::string::npos) {
      const size_t length = got.find("Content-Length: ");
      want = headEnd + 4 + (length < headEnd ? std::stoul(got.substr(length + 16)) : 0);
    }
    if (headEnd != std::string::npos && got.size() >= want) break;
  }
  return got.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(got.substr(9, 3)) : 0;
}

}  // namespace

SignInFlood::SignInFlood(int port, int addresses, double perSecond, const std::string& account)
    : port_(port), perSecond_(perSecond) {
  const std::string body = "{\"name\":\"" + account + "\",\"password\":\"not the password\"}";
  const std::string request = "POST /v1/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  for (int i = 0; i < addresses; ++i) threads_.emplace_back([this, i, request] { Flood(i, request); });
}

SignInFlood::~SignInFlood() {
  stop_ = true;
  for (std::thread& thread : threads_) thread.join();
}

std::map<int, int> SignInFlood::Answers() {
  std::lock_guard lock(mutex_);
  return answers_;
}

void SignInFlood::Flood(int address, const std::string& request) {
  int fd = -1;
  auto next = std::chrono::steady_clock::now();
  while (!stop_) {
    if (perSecond_ > 0) {
      std::this_thread::sleep_until(next);
      next += std::chrono::microseconds(static_cast<int64_t>(1e6 / perSecond_));
    }
    if (fd < 0) fd = Connect(port_, address);
    const int status = fd < 0 ? 0 : Exchange(fd, request);
    if (status == 0 && fd >= 0) {
      ::close(fd);
      fd = -1;
    }
    std::lock_guard lock(mutex_);
    ++answers_[status];
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace loadtest
