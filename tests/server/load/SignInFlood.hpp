#pragma once
// Sign-ins with a wrong password from many loopback addresses (127.2.x.y), each on its own kept-alive
// connection, `perSecond` from each (0: without pause): the flood the players must not feel.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loadtest {

class SignInFlood {
 public:
  SignInFlood(int port, int addresses, double perSecond, const std::string& account);
  ~SignInFlood();
  SignInFlood(const SignInFlood&) = delete;
  SignInFlood& operator=(const SignInFlood&) = delete;

  // Answers by status (0: no answer, the connection was opened again).
  std::map<int, int> Answers();

 private:
  void Flood(int address, const std::string& request);

  int port_;
  double perSecond_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<int, int> answers_;
  std::vector<std::thread> threads_;
};

}  // namespace loadtest
