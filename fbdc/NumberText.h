// Texts and numbers appended to a line as the formatter's "%<width>s",
// "%<width>d", "%0<width>d" and "%0<width>X" conversions write them, for the lines
// the code generator builds piece by piece.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

// `text` right-aligned in `width` columns of `fill`; a longer text is kept whole.
inline std::string& AppendAligned(std::string& out, std::string_view text, std::size_t width, char fill = ' ') {
  if (text.size() < width) out.append(width - text.size(), fill);
  return out.append(text);
}

// Room for a number's fill in front of its digits.
constexpr std::size_t kNumberFillRoom = 32;
using NumberBuffer = char[kNumberFillRoom + 72];

// The number of decimal digits of `value` from its bit width: log10(2) is about
// 1233 / 4096, and one compare with a power of ten settles the guess.
inline std::size_t DecimalDigitCount(uint32_t value) {
  static constexpr uint32_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const uint32_t counted = value | 1u;  // 0 has a digit, as 1 has
  const auto guess = static_cast<std::size_t>(std::bit_width(counted)) * 1233 >> 12;
  return guess + (counted >= kPowers[guess] ? 1 : 0);
}

// `value` in decimal (a '-' when negative), right-aligned in `width` columns of
// `fill`, written from `at`, which has room for the width and the digits: its digits
// are counted first and written in place. Returns the end.
template <class Integer>
[[gnu::always_inline]] inline char* WriteDecimal(char* at, Integer value, std::size_t width, char fill) {
  static_assert(sizeof(Integer) <= 4, "a number of 32 bits at most");
  const bool negative = value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  std::size_t count = (negative ? 1 : 0) + (magnitude < 10 ? 1 : DecimalDigitCount(magnitude));
  for (; width > count; --width) *at++ = fill;
  char* const end = at + count;
  if (magnitude < 10)
    end[-1] = static_cast<char>('0' + magnitude);  // the commonest number: no call
  else
    platform::WriteDecimalDigits(end, magnitude);
  if (negative) *at = '-';
  return end;
}

// A count from 0 kept as its decimal text, right-aligned in a field of spaces: the
// next count changes a digit, and carries now and then, where a number written anew
// would be converted. The field is followed by as many spaces again, so that
// kFieldRoom characters read from any of its columns stay within it.
class DecimalCount {
 public:
  static constexpr std::size_t kFieldRoom = 16;

  DecimalCount() {
    std::memset(text_, ' ', sizeof text_);
    text_[kFieldRoom - 1] = '0';
  }
  void Step() {
    ++value_;
    // The last column always holds a digit: mostly one below 9, which steps alone.
    if (text_[kFieldRoom - 1] != '9') {
      ++text_[kFieldRoom - 1];
      return;
    }
    char* at = text_ + kFieldRoom - 1;
    for (; *at == '9' && at != text_; --at) *at = '0';
    if (*at == ' ') {
      *at = '1';
      ++digits_;
    } else {
      ++*at;
    }
  }
  // The count made `value`, for numbers that mostly stay or count up from one use to
  // the next: kept when it is the same, stepped when it is the next, written anew
  // otherwise.
  void Reach(uint32_t value) {
    if (value == value_) return;
    if (value == value_ + 1) return Step();
    value_ = value;
    std::memset(text_, ' ', kFieldRoom);
    digits_ = static_cast<std::size_t>(text_ + kFieldRoom - platform::WriteDecimalDigits(text_ + kFieldRoom, value));
  }
  // The columns the count takes right-aligned in `width`: more when its digits need
  // them, and never more than the field (a wider width is taken as the field's). Its
  // digits never fill more than the field, so only the width is held to it.
  std::size_t Columns(std::size_t width) const {
    return width > digits_ ? (width < kFieldRoom ? width : kFieldRoom) : digits_;
  }
  // Where `columns` columns of it start; kFieldRoom characters may be read from there.
  const char* From(std::size_t columns) const { return text_ + kFieldRoom - columns; }

 private:
  char text_[2 * kFieldRoom];
  std::size_t digits_ = 1;
  uint64_t value_ = 0;  // wider than a number reached: the next of the largest is no 0
};

// The upper-case hexadecimal digits of `value`, written backwards a nibble each so
// that they end at `end`; returns their start.
inline char* WriteHexDigitsBackwards(char* end, uint32_t value) {
  do {
    *--end = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  } while (value != 0);
  return end;
}

// The two upper-case hexadecimal digits of every byte.
inline constexpr auto kHexPairs = [] {
  std::array<std::array<char, 2>, 256> table{};
  for (std::size_t v = 0; v < table.size(); ++v) table[v] = {"0123456789ABCDEF"[v >> 4], "0123456789ABCDEF"[v & 15]};
  return table;
}();

// The eight upper-case hexadecimal digits of `value`, leading zeros included, written
// from `at` as "%08X" writes them: a byte's two digits at a time, most significant first.
inline void WriteHexWord(char* at, uint32_t value) {
  std::memcpy(at, kHexPairs[value >> 24].data(), 2);
  std::memcpy(at + 2, kHexPairs[value >> 16 & 0xFF].data(), 2);
  std::memcpy(at + 4, kHexPairs[value >> 8 & 0xFF].data(), 2);
  std::memcpy(at + 6, kHexPairs[value & 0xFF].data(), 2);
}

// `value` in `Base` (upper-case digits, a '-' when negative), right-aligned in
// `width` columns of `fill` (a width of kNumberFillRoom at most), laid out in `text`:
// a hexadecimal number's digits are written backwards from its end, a nibble each.
template <int Base, class Integer>
std::string_view LayOutNumber(NumberBuffer& text, Integer value, std::size_t width, char fill) {
  static_assert(Base == 10 || Base == 16, "decimal or hexadecimal");
  static_assert(sizeof(Integer) <= 4, "a number of 32 bits at most");
  if constexpr (Base == 10) return {text, static_cast<std::size_t>(WriteDecimal(text, value, width, fill) - text)};
  const bool negative = value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* const end = text + sizeof text;
  char* begin = WriteHexDigitsBackwards(end, magnitude);
  if (negative) *--begin = '-';
  for (auto count = static_cast<std::size_t>(end - begin); count < width; ++count) *--begin = fill;
  return {begin, static_cast<std::size_t>(end - begin)};
}

// The same appended to `out`: the fill and the digits reach it in one piece.
template <int Base, class Integer>
std::string& AppendNumber(std::string& out, Integer value, std::size_t width, char fill) {
  NumberBuffer text;
  if (width <= kNumberFillRoom) return out.append(LayOutNumber<Base>(text, value, width, fill));
  return AppendAligned(out, LayOutNumber<Base>(text, value, 0, fill), width, fill);
}

inline std::string& AppendDecimal(std::string& out, uint32_t value, std::size_t width = 0, char fill = ' ') {
  return AppendNumber<10>(out, value, width, fill);
}

// A generated name appended to `out`: `filled`, a prefix with the four zeros of the
// number behind it, with `number` written over them, in more digits past 9999. The
// filled text is appended at its known length (a move or two, no call); below 10000
// the thousands digit is written and the other three are copied from the table with
// the NUL behind them, over the string's own.
template <std::size_t N>
[[gnu::always_inline]] inline void AppendGeneratedName(std::string& out, const char (&filled)[N], uint32_t number) {
  constexpr std::size_t kDigits = 4;
  static_assert(N > kDigits);
  out.append(filled, N - 1);
  if (number >= 10000) {
    out.erase(out.size() - kDigits);
    AppendDecimal(out, number);
    return;
  }
  char* const digits = out.data() + out.size() - kDigits;
  digits[0] = static_cast<char>('0' + number / 1000);
  platform::PutDigitGroup(digits + 1, number % 1000);
}

inline std::string& AppendSigned(std::string& out, int32_t value, std::size_t width = 0) {
  return AppendNumber<10>(out, value, width, ' ');
}

inline std::string& AppendHex(std::string& out, uint32_t value, std::size_t width) {
  return AppendNumber<16>(out, value, width, '0');
}

inline std::string Decimal(uint32_t value, std::size_t width = 0, char fill = ' ') {
  std::string text;
  AppendDecimal(text, value, width, fill);
  return text;  // the text itself: a reference returned would be copied
}
