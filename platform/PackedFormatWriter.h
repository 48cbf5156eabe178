// Writing a packed format (see PackFormat), always inlined: a caller writing many
// lines runs it within its own frame, with no call and no second frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/Format.h"

namespace platform {

// A text argument as it is written: `percentText` in place of one holding a '%' when
// there is one.
inline std::string_view ShownText(const char* text, const char* percentText) {
  if (percentText == nullptr) return text;
  const char* stop = strchrnul(text, '%');  // its end, or its first '%'
  if (*stop == '%') return percentText;
  return {text, static_cast<std::size_t>(stop - text)};
}

// Writes a packed format straight into a span: its pieces are taken from the packed
// word, none is looked for in the format. The room of its literal runs and numbers is
// made sure of once, before anything is written, for the most pieces a format packs
// into; only a text argument, whose length is not known before, is measured against
// the room left beside that reserve.
class PackedFormatWriter {
  using P = FormatPacking;
  // The most a number takes: a sign, ten digits, and the character its last group of
  // digits writes behind it.
  static constexpr std::size_t kNumberRoom = 12;

 public:
  static constexpr std::size_t kReserve = P::kMostPieces * (P::kLongestRun + kNumberRoom);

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
  // The three digits of every number below a thousand, leading zeros included, and a
  // fourth character so that an entry is copied whole.
  static constexpr auto kThreeDigits = [] {
    std::array<std::array<char, 4>, 1000> table{};
    for (std::size_t v = 0; v < table.size(); ++v)
      table[v] = {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10),
                  static_cast<char>('0' + v % 10), '\0'};
    return table;
  }();

  // Copies `n` characters; up to 32 in two moves of a block that overlap in the middle,
  // with no loop and no call.
  [[gnu::always_inline]] static void CopyShort(char* to, const char* from, std::size_t n) {
    const auto both = [&](auto block) {
      std::memcpy(to, from, sizeof block);
      std::memcpy(to + n - sizeof block, from + n - sizeof block, sizeof block);
    };
    // Halving the lengths: two or three tests for most.
    if (n >= 8) {
      if (n < 16) return both(uint64_t{});
      if (n <= 32) return both(std::array<char, 16>{});
      std::memcpy(to, from, n);
    } else if (n >= 4) {
      both(uint32_t{});
    } else if (n >= 2) {
      both(uint16_t{});
    } else if (n == 1) {
      *to = *from;
    }
  }

  [[gnu::always_inline]] bool Convert(P::Follower follower) {
    switch (follower) {
      case P::kText: return PutText();
      case P::kSigned: {
        const auto v = static_cast<int32_t>(NextSigned());
        PutDecimal(v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v), v < 0);
        return true;
      }
      case P::kUnsigned: PutDecimal(static_cast<uint32_t>(NextSigned()), false); return true;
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

  // The digits of `magnitude`, a '-' in front when `negative`.
  void PutDecimal(uint32_t magnitude, bool negative) {
    if (negative) *at_++ = '-';
    PutDigits(magnitude);
  }

  // The digits three at a time, each group copied whole from a table with the
  // character behind it (which the next group or character writes over).
  void PutDigits(uint32_t v) {
    if (v >= 1000) {
      PutDigits(v / 1000);
      std::memcpy(at_, kThreeDigits[v % 1000].data(), 4);
      at_ += 3;
      return;
    }
    const std::size_t zeros = v < 10 ? 2 : v < 100 ? 1 : 0;  // an entry below 100 has its next one behind it
    std::memcpy(at_, kThreeDigits[v].data() + zeros, 4);
    at_ += 3 - zeros;
  }

  int64_t NextSigned() { return next_ < args_.size() ? args_[next_++].AsSigned() : 0; }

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
