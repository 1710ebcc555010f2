/*
 * Turns a RequestStatus into a short text for messages; a value outside the enumerators, such as a
 * cast integer, gives "unknown status".
 */
#include "platform/GameServices.hpp"

namespace eng {

const char* ToString(RequestStatus status) {
  switch (status) {
    case RequestStatus::Success:
      return "success";
    case RequestStatus::TimeoutError:
      return "time-out";
    case RequestStatus::InternalError:
      return "internal error";
    case RequestStatus::AuthenticationError:
      return "authentication error";
    case RequestStatus::BadInputError:
      return "bad input";
  }
  return "unknown status";
}

}  // namespace eng
