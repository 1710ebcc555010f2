#pragma once
#include "checks/Finding.hpp"

namespace fuzz {

// The warp window's entry, on a small scene built once (run controller, ship, warp window, warning,
// text field whose changes run PlayerMove.WarnWarp as the scene binds it). An input is
//   byte 0       bit 0: the range of super E is bytes 1-4 as a float's bits (else super E's level);
//                bit 1: the field admits any text (else decimals only, as the warp window's does)
//   bytes 1-4    little-endian: the float bits or the level
//   the rest     the entry: typed key by key through UiTextField::Type (0x08 is the back key), then
//                set as it is with SetText, which the typing filter never sees.
// After each, the warning and the go button must agree: Txt_Warn is shown exactly when WarpAct refuses,
// and a refused entry changes nothing. An accepted one sets a finite light-year count in
// [0, SuperPowerE] (never -0), resumes the run and closes the window. A typed decimal entry is also
// judged on its own: acceptable when it has a digit and its value, as a float, lies in the range.
Finding CheckWarpEntry(Bytes input);

}  // namespace fuzz
