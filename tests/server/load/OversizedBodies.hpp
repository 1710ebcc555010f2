#pragma once
// Bodies over the server's limit, sent the ways an attacker would: a huge length, endless chunks, a
// compressed body. Each is sent as fast as the server takes it until an answer comes (or 5 s pass).
#include <string>
#include <vector>

namespace loadtest {

struct OversizedOutcome {
  std::string what;
  int status = 0;         // 0: no answer
  double seconds = 0;     // from the end of the headers to the answer
  double sentMegabytes = 0;
};

std::vector<OversizedOutcome> SendOversizedBodies(int port);

}  // namespace loadtest
