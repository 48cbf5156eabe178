/*
 * Scans a linker map line by line for four key texts and stores the address beside each. The key
 * may stand anywhere in the line, but the address is read from a fixed column. A line with a key
 * and no readable address leaves the earlier value in place.
 */
#include "plclink/MapFileSymbols.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace plclink {
namespace {

constexpr std::size_t kColumn = 16;
constexpr std::size_t kLine = 1024;

// The value of "0x%08lX" at `p`; false when the text does not have that shape.
bool ReadAddress(std::string_view text, uint32_t& out) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  uint32_t value = 0;
  std::size_t digits = 0;
  // Ends after eight digits or at the first other character, so "0x1F00 " gives 0x1F00.
  for (std::size_t i = 2; i < text.size() && digits < 8; ++i, ++digits) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  if (digits == 0) return false;
  out = value;
  return true;
}

}  // namespace

bool ReadMapSymbols(const std::string& mapPath, MapSymbols& out) {
  std::FILE* file = std::fopen(mapPath.c_str(), "r");
  // Cleared before the open is tested, so a file that cannot be opened leaves zeros, not the
  // values of an earlier call.
  out = MapSymbols{};
  if (!file) return false;
  const std::pair<const char*, uint32_t*> keys[] = {{"__code_start__ =", &out.codeStart},
                                                    {"__code_end__ =", &out.codeEnd},
                                                    {"__RAM_START =", &out.ramStart},
                                                    {"__RAM_END =", &out.ramEnd}};
  char line[kLine];
  while (std::fgets(line, sizeof line, file)) {
    const std::string_view text(line);
    for (const auto& [key, value] : keys) {
      if (text.find(key) == std::string_view::npos) continue;
      if (text.size() > kColumn) ReadAddress(text.substr(kColumn, 10), *value);
      break;
    }
  }
  std::fclose(file);
  return true;
}

}  // namespace plclink
