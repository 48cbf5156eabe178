// The IEC 61131 type names written into netlists: the names of the variables pages
// ("*" for code 0), and their watch variant, which has no "*", BITFIELD or ANY. A
// code without a name gives "UNKNOW_1131_TYPE".
#pragma once

#include <cstdint>

inline constexpr const char* kUnknownTypeName = "UNKNOW_1131_TYPE";

const char* IecTypeName(uint16_t type);
const char* IecWatchTypeName(uint16_t type);
