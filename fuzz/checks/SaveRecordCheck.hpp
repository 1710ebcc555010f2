#pragma once
#include "checks/Finding.hpp"

namespace fuzz {

// The saved-game reader on arbitrary bytes: it never crashes; a stream it accepts writes back to bytes
// it reads as the same record; a refusal always says why, on one printable line.
Finding CheckSaveRecord(Bytes input);

}  // namespace fuzz
