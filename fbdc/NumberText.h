// Numbers appended to a text as the formatter's "%<width>d", "%0<width>d" and
// "%0<width>X" conversions write them, for the lines the code generator builds
// piece by piece.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

// `value` in `base` (upper-case digits), right-aligned in `width` columns of `fill`.
inline std::string& AppendNumber(std::string& out, uint32_t value, int base, std::size_t width, char fill) {
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  if (count < width) out.append(width - count, fill);
  for (const char* d = digits; d != end; ++d) out += *d >= 'a' ? static_cast<char>(*d - 'a' + 'A') : *d;
  return out;
}

inline std::string& AppendDecimal(std::string& out, uint32_t value, std::size_t width = 0, char fill = ' ') {
  return AppendNumber(out, value, 10, width, fill);
}

inline std::string& AppendHex(std::string& out, uint32_t value, std::size_t width) {
  return AppendNumber(out, value, 16, width, '0');
}

inline std::string Decimal(uint32_t value, std::size_t width = 0, char fill = ' ') {
  std::string text;
  return AppendDecimal(text, value, width, fill);
}
