// Texts and numbers appended to a line as the formatter's "%<width>s",
// "%<width>d", "%0<width>d" and "%0<width>X" conversions write them, for the lines
// the code generator builds piece by piece.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// `text` right-aligned in `width` columns of `fill`; a longer text is kept whole.
inline std::string& AppendAligned(std::string& out, std::string_view text, std::size_t width, char fill = ' ') {
  if (text.size() < width) out.append(width - text.size(), fill);
  return out.append(text);
}

// `value` in `Base` (upper-case digits, a '-' when negative), right-aligned in
// `width` columns of `fill`, written from `at`, which has room for the width and the
// digits; returns the end.
template <int Base, class Integer>
char* WriteNumber(char* at, Integer value, std::size_t width, char fill) {
  char digits[72];
  char* const end = std::to_chars(digits, digits + sizeof digits, value, Base).ptr;
  if constexpr (Base > 10) {
    for (char* d = digits; d != end; ++d) *d = *d >= 'a' ? static_cast<char>(*d - 'a' + 'A') : *d;
  }
  const auto count = static_cast<std::size_t>(end - digits);
  for (; width > count; --width) *at++ = fill;
  std::memcpy(at, digits, count);
  return at + count;
}

// The same appended to `out`: the fill and the digits reach it in one piece.
template <int Base, class Integer>
std::string& AppendNumber(std::string& out, Integer value, std::size_t width, char fill) {
  constexpr std::size_t kFillRoom = 32;
  if (width > kFillRoom) {
    std::string digits;
    return AppendAligned(out, AppendNumber<Base>(digits, value, 0, fill), width, fill);
  }
  char text[kFillRoom + 72];
  return out.append(text, static_cast<std::size_t>(WriteNumber<Base>(text, value, width, fill) - text));
}

inline std::string& AppendDecimal(std::string& out, uint32_t value, std::size_t width = 0, char fill = ' ') {
  return AppendNumber<10>(out, value, width, fill);
}

inline std::string& AppendSigned(std::string& out, int32_t value, std::size_t width = 0) {
  return AppendNumber<10>(out, value, width, ' ');
}

inline std::string& AppendHex(std::string& out, uint32_t value, std::size_t width) {
  return AppendNumber<16>(out, value, width, '0');
}

inline std::string Decimal(uint32_t value, std::size_t width = 0, char fill = ' ') {
  std::string text;
  return AppendDecimal(text, value, width, fill);
}
