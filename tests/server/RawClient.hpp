#pragma once
// One raw connection to a server on the loopback address, for tests that speak HTTP the way a slow,
// silent, greedy or malformed client would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace servertest {

using namespace std::chrono_literals;

class RawClient {
 public:
  explicit RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected_; }
  // False once the server has closed the connection.
  bool Send(const std::string& bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }

  // What arrives until the server closes the connection or `wait` passes without a byte.
  std::string Read(std::chrono::milliseconds wait = 10s) {
    std::string got;
    char chunk[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return got;
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) {
        closed_ = true;
        return got;
      }
      got.append(chunk, static_cast<size_t>(n));
    }
  }
  // The head of one answer on a kept-alive connection (status line and headers), or empty.
  std::string Head(std::chrono::milliseconds wait = 10s) {
    std::string got;
    char byte;
    while (got.size() < 4 || got.compare(got.size() - 4, 4, "\r\n\r\n") != 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0 || ::recv(fd_, &byte, 1, 0) != 1) return {};
      got += byte;
    }
    return got;
  }
  // One whole answer's status (its body read and dropped), or 0.
  int Status(std::chrono::milliseconds wait = 10s) {
    const std::string head = Head(wait);
    if (head.size() < 12) return 0;
    const size_t length = head.find("Content-Length: ");
    size_t left = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
    char byte;
    while (left > 0 && ::recv(fd_, &byte, 1, 0) == 1) --left;
    return std::stoi(head.substr(9, 3));
  }
  bool Closed() const { return closed_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

}  // namespace servertest
