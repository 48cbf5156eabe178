// Texts and numbers appended to a line as the formatter's "%<width>s",
// "%<width>d", "%0<width>d" and "%0<width>X" conversions write them, for the lines
// the code generator builds piece by piece.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// `text` right-aligned in `width` columns of `fill`; a longer text is kept whole.
inline std::string& AppendAligned(std::string& out, std::string_view text, std::size_t width, char fill = ' ') {
  if (text.size() < width) out.append(width - text.size(), fill);
  return out.append(text);
}

// `value` in `base` (upper-case digits, a '-' when negative), right-aligned in
// `width` columns of `fill`.
template <class Integer>
std::string& AppendNumber(std::string& out, Integer value, int base, std::size_t width, char fill) {
  char digits[40];
  char* end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  for (char* d = digits; d != end; ++d) *d = *d >= 'a' ? static_cast<char>(*d - 'a' + 'A') : *d;
  return AppendAligned(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width, fill);
}

inline std::string& AppendDecimal(std::string& out, uint32_t value, std::size_t width = 0, char fill = ' ') {
  return AppendNumber(out, value, 10, width, fill);
}

inline std::string& AppendSigned(std::string& out, int32_t value, std::size_t width = 0) {
  return AppendNumber(out, value, 10, width, ' ');
}

inline std::string& AppendHex(std::string& out, uint32_t value, std::size_t width) {
  return AppendNumber(out, value, 16, width, '0');
}

inline std::string Decimal(uint32_t value, std::size_t width = 0, char fill = ' ') {
  std::string text;
  return AppendDecimal(text, value, width, fill);
}
