// fbdc's internal-error report: an impossible state of the compiler. With the report
// flag set, a "RaiseError : Code=..." line goes to the running trace and the report
// to the foundation's RaiseError, which the library forwards to the shared internal
// error of qzcommon (never a message box on the build thread). The compilation goes on.
#pragma once

#include <cstdint>

#include "qzlang/MessageCodes.h"

namespace fbdc {

inline constexpr uint16_t kListFull = static_cast<uint16_t>(-2);

// Reports `code` when `report` is nonzero; returns `code` either way.
uint16_t RaiseError(uint16_t code, uint8_t report, const char* source, int line);

}  // namespace fbdc
