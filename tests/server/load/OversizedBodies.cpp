#include "OversizedBodies.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace loadtest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kMaxSent = 64u << 20;

std::string Chunk(const std::string& data) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + data + "\r\n";
}

// Sends the headers, then `piece` again and again, until the server answers.
OversizedOutcome Send(int port, const std::string& what, const std::string& headers, const std::string& piece) {
  OversizedOutcome out{what};
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return out;
  }
  ::send(fd, headers.data(), headers.size(), MSG_NOSIGNAL);
  const auto start = Clock::now();
  size_t sent = 0, offset = 0;
  bool sending = !piece.empty();
  std::string answer;
  while (Clock::now() - start < std::chrono::seconds(5)) {
    pollfd p{fd, static_cast<short>(POLLIN | (sending && sent < kMaxSent ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    if (p.revents & POLLIN) {
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) answer.append(buffer, static_cast<size_t>(n));
      if (n <= 0 || answer.find("\r\n") != std::string::npos) break;
    } else if (p.revents & POLLOUT) {
      const ssize_t n = ::send(fd, piece.data() + offset, piece.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
      // The server closed its side after answering: the answer may have come in since the poll.
      if (n < 0) {
        sending = false;
        continue;
      }
      sent += static_cast<size_t>(n);
      offset = (offset + static_cast<size_t>(n)) % piece.size();
    } else {
      break;
    }
  }
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  out.sentMegabytes = static_cast<double>(sent) / (1 << 20);
  if (answer.rfind("HTTP/1.1 ", 0) == 0) out.status = std::stoi(answer.substr(9, 3));
  ::close(fd);
  return out;
}

}  // namespace

std::vector<OversizedOutcome> SendOversizedBodies(int port) {
  const std::string head = "POST /v1/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  const std::string filler(64 * 1024, ' ');
  // What a compressed bomb's bytes are does not matter: the server refuses them unread.
  const std::string gzipped = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03" + std::string(15 * 1024 - 10, '\0');
  return {
      Send(port, "plain: Content-Length 1 GB", head + "Content-Length: 1073741824\r\n\r\n", filler),
      Send(port, "chunked: 64 KB chunks without end", head + "Transfer-Encoding: chunked\r\n\r\n", Chunk(filler)),
      Send(port, "gzip: 15 KB marked Content-Encoding: gzip",
           head + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped, ""),
      Send(port, "gzip and chunked", head + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n",
           Chunk(gzipped)),
  };
}

}  // namespace loadtest
