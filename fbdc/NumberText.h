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

// `value` in `Base` (upper-case digits, a '-' when negative), right-aligned in
// `width` columns of `fill`: the fill and the digits reach `out` in one piece.
template <int Base, class Integer>
std::string& AppendNumber(std::string& out, Integer value, std::size_t width, char fill) {
  constexpr std::size_t kFillRoom = 32;
  char text[kFillRoom + 72];
  char* const digits = text + kFillRoom;
  char* const end = std::to_chars(digits, text + sizeof text, value, Base).ptr;
  if constexpr (Base > 10) {
    for (char* d = digits; d != end; ++d) *d = *d >= 'a' ? static_cast<char>(*d - 'a' + 'A') : *d;
  }
  const auto count = static_cast<std::size_t>(end - digits);
  if (count >= width) return out.append(digits, count);
  if (width - count > kFillRoom) return AppendAligned(out, std::string_view(digits, count), width, fill);
  char* const begin = digits - (width - count);
  for (char* f = begin; f != digits; ++f) *f = fill;
  return out.append(begin, static_cast<std::size_t>(end - begin));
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
