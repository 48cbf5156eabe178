// The IEC 61131 type names written into netlists: the names of the variables pages
// ("*" for code 0); a code without a name gives "UNKNOW_1131_TYPE". Watch entries
// take Typ1131::GetWatchTypeName.
#pragma once

#include <cstdint>

inline constexpr const char* kUnknownTypeName = "UNKNOW_1131_TYPE";

const char* IecTypeName(uint16_t type);
