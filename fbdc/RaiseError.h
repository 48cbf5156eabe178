// fbdc's internal-error report: an impossible state of the compiler. The report goes
// to the foundation's RaiseError (source file and line); the compilation goes on.
#pragma once

#include <cstdint>

namespace fbdc {

inline constexpr uint16_t kImpossibleState = 6200;
inline constexpr uint16_t kListFull = static_cast<uint16_t>(-2);

// Reports `code` when `report` is nonzero; returns `code` either way.
uint16_t RaiseError(uint16_t code, uint8_t report, const char* source, int line);

}  // namespace fbdc
