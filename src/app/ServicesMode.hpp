#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace app {

// How the local game services behave in this session (--services MODE), for tests and demonstrations:
//   local                      signed in, answering after the usual short latency
//   signed-out                 never signed in
//   slow                       signed in, every answer takes seconds
//   fail:OPERATION:STATUS      OPERATION (open, commit, read) fails with STATUS (timeout, internal,
//                              authentication, bad-input)
struct ServicesMode {
  enum class Operation { None, Open, Commit, Read };
  enum class Status { Timeout, Internal, Authentication, BadInput };
  bool signedOut = false;
  bool slow = false;
  Operation failing = Operation::None;
  Status failStatus = Status::Internal;
};

inline constexpr const char* kServicesModeHelp =
    "local, signed-out, slow, or fail:OPERATION:STATUS with OPERATION open|commit|read and STATUS "
    "timeout|internal|authentication|bad-input";

// The mode, or nullopt with the reason in `why`.
std::optional<ServicesMode> ParseServicesMode(std::string_view text, std::string& why);

}  // namespace app
