// Writing a packed format (see PackFormat), always inlined: a caller writing many
// lines runs it within its own frame, with no call and no second frame.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/Format.h"

namespace platform {

// A text argument as it is written: `percentText` in place of one holding a '%' when
// there is one.
[[gnu::always_inline]] inline std::string_view ShownText(const char* text, const char* percentText) {
  if (percentText == nullptr) return text;
  const char* stop = strchrnul(text, '%');  // its end, or its first '%'
  if (*stop == '%') return percentText;
  return {text, static_cast<std::size_t>(stop - text)};
}

// Whether one of the characters of `block` is a '%' or a NUL: each word of it is
// tested for a byte that is zero, or that its exclusive or with '%' in every byte
// leaves zero (a test exact in every byte below the first such one, so that the bytes
// a shorter block leaves zero above its own are left out).
template <class Block>
[[gnu::always_inline]] inline bool HoldsPercentOrNul(const Block& block) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kTops =
      sizeof(Block) >= 8 ? kOnes * 0x80 : kOnes * 0x80 & ((uint64_t{1} << (8 * sizeof(Block))) - 1);
  std::array<uint64_t, (sizeof(Block) + 7) / 8> words{};
  std::memcpy(words.data(), &block, sizeof(Block));
  uint64_t zeros = 0;
  for (const uint64_t word : words) {
    const uint64_t x = word ^ (kOnes * '%');
    zeros |= ((x - kOnes) & ~x) | ((word - kOnes) & ~word);
  }
  return (zeros & kTops) != 0;
}

// Copies the first and the last `Block` of `n` characters (at least one block); with
// `Check`, tells whether one of them is a '%' or a NUL.
template <class Block, bool Check>
[[gnu::always_inline]] inline bool CopyEnds(char* to, const char* from, std::size_t n) {
  Block first;
  Block last;
  std::memcpy(&first, from, sizeof(Block));
  std::memcpy(&last, from + n - sizeof(Block), sizeof(Block));
  std::memcpy(to, &first, sizeof(Block));
  std::memcpy(to + n - sizeof(Block), &last, sizeof(Block));
  if constexpr (Check) return HoldsPercentOrNul(first) || HoldsPercentOrNul(last);
  return false;
}

// Copies `n` characters; up to 32 in two moves of a block that overlap in the middle,
// with no loop and no call. With `Check`, tells whether one of them is a '%' or a NUL.
template <bool Check = false>
[[gnu::always_inline]] inline bool CopyShort(char* to, const char* from, std::size_t n) {
  // Halving the lengths: two or three tests for most.
  if (n >= 8) {
    if (n < 16) return CopyEnds<uint64_t, Check>(to, from, n);
    if (n <= 32) return CopyEnds<std::array<char, 16>, Check>(to, from, n);
    for (std::size_t k = 0; k + 16 < n; k += 16) std::memcpy(to + k, from + k, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
    return Check && (std::memchr(from, '%', n) != nullptr || std::memchr(from, '\0', n) != nullptr);
  }
  if (n >= 4) return CopyEnds<uint32_t, Check>(to, from, n);
  if (n >= 2) return CopyEnds<uint16_t, Check>(to, from, n);
  if (n == 1) *to = *from;
  return Check && n == 1 && (*from == '%' || *from == '\0');
}

// The three digits of every number below a thousand, leading zeros included, and a
// fourth character so that an entry is copied whole.
inline constexpr auto kThreeDigits = [] {
  std::array<std::array<char, 4>, 1000> table{};
  for (std::size_t v = 0; v < table.size(); ++v)
    table[v] = {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10),
                '\0'};
  return table;
}();

// The digits of every number below a thousand without leading zeros, then as many
// characters as fill four, the last of them holding how many the digits are: an entry
// is copied whole.
inline constexpr auto kLeadingDigits = [] {
  std::array<std::array<char, 4>, 1000> table{};
  for (std::size_t v = 0; v < table.size(); ++v) {
    const std::size_t zeros = v < 10 ? 2 : v < 100 ? 1 : 0;
    for (std::size_t k = zeros; k < 3; ++k) table[v][k - zeros] = kThreeDigits[v][k];
    table[v][3] = static_cast<char>(3 - zeros);
  }
  return table;
}();

// The digits of `v` below a thousand, with up to three characters more written behind
// them (four in all): the entry is read once, as a word whose last character (its top
// byte, or its low one on a big-endian machine) tells how many the digits are.
[[gnu::always_inline]] inline char* PutDigitsBelowThousand(char* at, uint32_t v) {
  uint32_t entry;
  std::memcpy(&entry, kLeadingDigits[v].data(), sizeof entry);
  std::memcpy(at, &entry, sizeof entry);
  return at + (std::endian::native == std::endian::little ? entry >> 24 : entry & 0xff);
}

// The three digits of `v` below a thousand, leading zeros included, with one character
// more written behind them.
[[gnu::always_inline]] inline char* PutDigitGroup(char* at, uint32_t v) {
  std::memcpy(at, kThreeDigits[v].data(), 4);
  return at + 3;
}

// The decimal digits of `v` written from `at` on, three at a time, each group copied
// whole from a table with the characters behind it (which the next group or character
// writes over): past the last digit, with up to three characters more written behind
// it, within kDecimalRoom of `at` with a sign.
// Numbers below a million are written in line, larger ones by a call.
[[gnu::noinline]] inline char* PutManyDigits(char* at, uint32_t v) {
  if (v < 1000) return PutDigitsBelowThousand(at, v);
  return PutDigitGroup(PutManyDigits(at, v / 1000), v % 1000);
}
[[gnu::always_inline]] inline char* PutDigitsBelowMillion(char* at, uint32_t v) {
  if (v < 1000) return PutDigitsBelowThousand(at, v);
  return PutDigitGroup(PutDigitsBelowThousand(at, v / 1000), v % 1000);
}
[[gnu::always_inline]] inline char* PutDecimalDigits(char* at, uint32_t v) {
  if (v < 1000000) return PutDigitsBelowMillion(at, v);
  return PutManyDigits(at, v);
}

// The most a decimal takes: a sign, ten digits, and the character its last group of
// digits writes behind it (a number of fewer groups writes at most four characters
// for its first).
inline constexpr std::size_t kDecimalRoom = 12;

// A 32-bit decimal written from `at` on, as "%d" (`Signed`) or "%u" shows it: past its
// last digit, with characters more written behind it, within kDecimalRoom of `at`. A
// number below a thousand, the most common, is told by one test, of sign or none.
template <bool Signed>
[[gnu::always_inline]] inline char* PutDecimal(char* at, uint32_t bits) {
  if (bits < 1000) return PutDigitsBelowThousand(at, bits);
  if (Signed && static_cast<int32_t>(bits) < 0) {
    *at++ = '-';
    bits = 0u - bits;
  }
  return PutDecimalDigits(at, bits);
}

// Writes a packed format straight into a span: its pieces are taken from the packed
// word, none is looked for in the format. The room of its literal runs and numbers is
// made sure of once, before anything is written, for the most pieces a format packs
// into; only a text argument, whose length is not known before, is measured against
// the room left beside that reserve.
class PackedFormatWriter {
  using P = FormatPacking;

 public:
  static constexpr std::size_t kReserve = P::kMostPieces * (P::kLongestRun + kDecimalRoom);

  // `limit` leaves at least the reserve behind `at`.
  PackedFormatWriter(char* at, char* limit, std::span<const FormatArg> args, const char* percentText)
      : at_(at), textLimit_(limit - kReserve), args_(args), percentText_(percentText) {}

  [[gnu::always_inline]] char* Run(const char* format, uint64_t packed) {
    for (uint64_t rest = packed >> 1; rest != 0; rest >>= P::kPieceBits) {
      const std::size_t run = rest & P::kLongestRun;
      CopyShort(at_, format, run);
      at_ += run;
      format += run;
      const auto follower = static_cast<P::Follower>((rest >> P::kRunBits) & 3);
      if (follower == P::kNothing) continue;
      if (!Convert(follower)) return nullptr;
      format += 2;
    }
    return at_;
  }

 private:
  [[gnu::always_inline]] bool Convert(P::Follower follower) {
    switch (follower) {
      case P::kText: return PutText();
      case P::kSigned: at_ = PutDecimal<true>(at_, NextBits()); return true;
      case P::kUnsigned: at_ = PutDecimal<false>(at_, NextBits()); return true;
      case P::kNothing: break;
    }
    return true;
  }

  [[gnu::always_inline]] bool PutText() {
    const char* text = next_ < args_.size() ? args_[next_++].AsText() : nullptr;
    if (text == nullptr) return false;
    const std::string_view shown = ShownText(text, percentText_);
    if (static_cast<std::ptrdiff_t>(shown.size()) > textLimit_ - at_) return false;
    CopyShort(at_, shown.data(), shown.size());
    at_ += shown.size();
    return true;
  }

  // The low 32 bits of the next argument as a number.
  uint32_t NextBits() { return next_ < args_.size() ? static_cast<uint32_t>(args_[next_++].AsSigned()) : 0; }

  char* at_;
  char* textLimit_;  // how far text arguments may reach: the room less the reserve
  std::span<const FormatArg> args_;
  const char* percentText_;
  std::size_t next_ = 0;
};

// Writes the expansion of `format`, packed as `packed` (not 0), from `at` on, up to
// `limit` at most, as AppendFormatArgs expands it: past its last character, or null
// when the room is short or an argument is not of the kind its conversion shows
// directly (a number for "%s", a missing one); the room may then hold anything.
[[gnu::always_inline]] inline char* WritePackedFormat(char* at, char* limit, const char* format, uint64_t packed,
                                                      std::span<const FormatArg> args,
                                                      const char* percentText = nullptr) {
  if (static_cast<std::size_t>(limit - at) < PackedFormatWriter::kReserve) return nullptr;
  return PackedFormatWriter(at, limit, args, percentText).Run(format, packed);
}

}  // namespace platform
