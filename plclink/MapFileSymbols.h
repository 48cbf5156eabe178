// The four memory-layout symbols of a GNU linker map: code start, code end, RAM
// start and RAM end, from the lines holding "__code_start__ =", "__code_end__ =",
// "__RAM_START =" and "__RAM_END =". The address is the ten characters from column 16
// ("0x" and eight hexadecimal digits); a later line with the same key wins, a missing
// key leaves 0.
#pragma once

#include <cstdint>
#include <string>

namespace plclink {

struct MapSymbols {
  uint32_t codeStart = 0;
  uint32_t codeEnd = 0;
  uint32_t ramStart = 0;
  uint32_t ramEnd = 0;
};

// False only when the file cannot be opened.
bool ReadMapSymbols(const std::string& mapPath, MapSymbols& out);

}  // namespace plclink
