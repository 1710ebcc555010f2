#include "HeldConnections.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace loadtest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPerAddress = 100;
// Headers that never end: the slow client sends the next byte of this, over and over.
const std::string kSlowHeaders = "GET /v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

}  // namespace

HeldConnections::HeldConnections(int port, int idle, int slow) : port_(port) {
  figures_.idleTarget = idle;
  figures_.slowTarget = slow;
  held_.resize(static_cast<size_t>(idle + slow));
  for (size_t i = 0; i < held_.size(); ++i) {
    held_[i].slow = static_cast<int>(i) >= idle;
    held_[i].address = static_cast<int>(i) / kPerAddress;
    if (!Open(held_[i])) ++figures_.connectFailures;
  }
  thread_ = std::thread([this] { Run(); });
}

HeldConnections::~HeldConnections() {
  stop_ = true;
  thread_.join();
  for (Held& held : held_)
    if (held.fd >= 0) ::close(held.fd);
}

bool HeldConnections::Open(Held& held) {
  if (held.fd >= 0) ::close(held.fd);
  held.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | static_cast<uint32_t>(held.address / 250) << 8 |
                               static_cast<uint32_t>(held.address % 250 + 1));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port_));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (held.fd < 0 || ::bind(held.fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(held.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    return false;
  }
  held.sent = 0;
  if (held.slow) {
    held.firstByte = Clock::now();
    ::send(held.fd, kSlowHeaders.data(), 1, MSG_NOSIGNAL);
    held.sent = 1;
  }
  return true;
}

void HeldConnections::Measure() {
  std::lock_guard lock(mutex_);
  Figures fresh;
  fresh.idleTarget = fresh.idleOpenMin = figures_.idleTarget;
  fresh.slowTarget = fresh.slowOpenMin = figures_.slowTarget;
  figures_ = fresh;
}

HeldConnections::Figures HeldConnections::Read() {
  std::lock_guard lock(mutex_);
  return figures_;
}

void HeldConnections::Run() {
  std::vector<pollfd> polled(held_.size());
  auto nextByte = Clock::now() + std::chrono::seconds(1);
  while (!stop_) {
    for (size_t i = 0; i < held_.size(); ++i) polled[i] = {held_[i].fd, POLLIN, 0};
    ::poll(polled.data(), polled.size(), 200);
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < held_.size(); ++i) {
      Held& held = held_[i];
      if (held.fd >= 0 && !(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (held.fd >= 0) {
        char drop[512];
        if (::recv(held.fd, drop, sizeof drop, MSG_DONTWAIT) > 0) continue;  // an answer: keep waiting for the close
        if (held.slow)
          figures_.slowLastedSeconds.push_back(std::chrono::duration<double>(Clock::now() - held.firstByte).count());
        else
          ++figures_.idleClosedByServer;
      }
      if (!Open(held)) ++figures_.connectFailures;
    }
    if (Clock::now() >= nextByte) {
      nextByte += std::chrono::seconds(1);
      for (Held& held : held_)
        if (held.slow && held.fd >= 0) {
          const char byte = held.sent < kSlowHeaders.size() ? kSlowHeaders[held.sent] : 'a';
          if (::send(held.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++held.sent;
        }
    }
    int idleOpen = 0, slowOpen = 0;
    for (const Held& held : held_) (held.slow ? slowOpen : idleOpen) += held.fd >= 0;
    figures_.idleOpenMin = std::min(figures_.idleOpenMin, idleOpen);
    figures_.slowOpenMin = std::min(figures_.slowOpenMin, slowOpen);
  }
}

}  // namespace loadtest
