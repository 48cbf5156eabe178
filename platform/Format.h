// Type-safe printf-style formatting.
//
// Formats follow the C library's printf conversions, with the integer widths of the
// system's data: a plain or "l" integer conversion is 32 bits ("%ld" of -1 is "-1",
// "%lu" of -1 is "4294967295"), "h" is 16 bits, "hh" 8 bits and "ll" 64 bits.
// Arguments carry their kind, so a mismatched or missing argument never reads
// garbage: a missing one formats as 0 or an empty text. Numbers always use the
// C locale, whatever the process locale is.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

template <class T>
concept HasCStr = requires(const T& t) {
  { t.c_str() } -> std::convertible_to<const char*>;
};

// A text known to hold no '%', ended by a NUL, with its length: a formatted line that
// shows a text holding a '%' otherwise shows it without looking for one.
class PlainText {
 public:
  // `text` (null with a size of 0, or ended by a NUL at `size`) holds no '%'.
  constexpr PlainText(const char* text, std::size_t size) : text_(text), size_(size) {}
  // `text` (null or ended by a NUL) holds no '%': it is measured.
  explicit PlainText(const char* text) : text_(text), size_(text ? std::char_traits<char>::length(text) : 0) {}
  // A literal, looked at while the program is compiled: it must hold no '%' and no NUL.
  template <std::size_t N>
  consteval PlainText(const char (&text)[N]) : text_(text), size_(N - 1) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      if (text[i] == '%' || text[i] == '\0') throw "a plain text holds no '%' and no NUL";
    }
  }

  constexpr const char* c_str() const { return text_; }
  constexpr std::size_t size() const { return size_; }

 private:
  const char* text_;
  std::size_t size_;
};

// A plain text, never null, whose first kRoom bytes may all be read whatever its
// length: a std::string's, whose own room never falls below that many, or one lying in
// a block at least that large. A writer copies a short one as one block of kRoom
// bytes, on its length alone.
class HeldText : public PlainText {
 public:
  static constexpr std::size_t kRoom = 16;

  // The text of `text`, all its bytes (as a format's argument it must hold no '%' and no
  // NUL; a line's writer of bytes takes any). That a string's own room holds kRoom
  // bytes is no constant every compiler evaluates: the platform tests check it.
  explicit HeldText(const std::string& text) : PlainText(text.c_str(), text.size()) {}
  // `text` lies in a block of kRoom bytes at least.
  constexpr HeldText(const char* text, std::size_t size) : PlainText(text, size) {}
};

// One argument of a format, captured with its kind.
class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Text, Pointer };

  template <std::signed_integral T>
  FormatArg(T v) : kind_(Kind::Signed), i_(static_cast<int64_t>(v)) {}
  template <std::unsigned_integral T>
  FormatArg(T v) : kind_(Kind::Unsigned), i_(static_cast<int64_t>(static_cast<uint64_t>(v))) {}
  FormatArg(bool v) : kind_(Kind::Signed), i_(v ? 1 : 0) {}
  template <class T>
  requires std::is_enum_v<T> FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
  FormatArg(double v) : kind_(Kind::Real), d_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), s_(v) {}
  FormatArg(char* v) : kind_(Kind::Text), s_(v) {}
  FormatArg(const unsigned char* v) : kind_(Kind::Text), s_(reinterpret_cast<const char*>(v)) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), s_(v.c_str()) {}
  template <HasCStr T>
  requires(!std::same_as<T, std::string>) FormatArg(const T& v) : kind_(Kind::Text), s_(v.c_str()) {}
  FormatArg(const void* v) : kind_(Kind::Pointer), p_(v) {}
  FormatArg(std::nullptr_t) : kind_(Kind::Pointer), p_(nullptr) {}

  Kind kind() const { return kind_; }
  int64_t AsSigned() const {
    if (kind_ <= Kind::Unsigned) return i_;  // an integer of either kind, its bits kept as they are
    return OtherAsSigned();
  }
  uint64_t AsUnsigned() const { return static_cast<uint64_t>(AsSigned()); }
  double AsReal() const;
  const char* AsText() const { return kind_ == Kind::Text ? s_ : nullptr; }  // null for a non-text argument
  const void* AsPointer() const;

 private:
  int64_t OtherAsSigned() const;  // a real, a pointer or a text as a signed integer

  Kind kind_;
  union {
    int64_t i_;  // a signed or an unsigned integer
    double d_;
    const char* s_;
    const void* p_;
  };
};

// Expands `format` with `args` and appends the result to `out`. With `percentText`,
// a text argument that holds a '%' is written as that text instead.
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args,
                      const char* percentText = nullptr);

// A format made of the conversions "%s", "%d", "%i" and "%u" alone (no flag, width or
// length) packed into one word, so that writing it reads no format: bit 0 marks a packed
// format, and from bit 1 on each piece takes seven bits, a literal run of up to 31
// characters and what follows it (nothing, a text, a signed or an unsigned decimal).
// A longer run takes several pieces; a format of more pieces than fit, or of any other
// conversion, packs into 0. Packing is done once: while the program is compiled for a
// constant format.
struct FormatPacking {
  static constexpr unsigned kRunBits = 5;
  static constexpr unsigned kPieceBits = kRunBits + 2;
  static constexpr std::size_t kLongestRun = (std::size_t{1} << kRunBits) - 1;
  static constexpr unsigned kMostPieces = 63 / kPieceBits;
  enum Follower : uint64_t { kNothing, kText, kSigned, kUnsigned };

  static constexpr Follower FollowerOf(char letter) {
    switch (letter) {
      case 's': return kText;
      case 'd':
      case 'i': return kSigned;
      case 'u': return kUnsigned;
      default: return kNothing;
    }
  }
};

constexpr uint64_t PackFormat(std::string_view format) {
  using P = FormatPacking;
  uint64_t packed = 1;
  unsigned pieces = 0;
  std::size_t run = 0;
  // Ends the run with what follows it; false when no piece is left.
  auto put = [&](P::Follower follower) {
    if (pieces == P::kMostPieces) return false;
    packed |= (run | follower << P::kRunBits) << (1 + pieces++ * P::kPieceBits);
    run = 0;
    return true;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      if (run == P::kLongestRun && !put(P::kNothing)) return 0;
      ++run;
      continue;
    }
    const P::Follower follower = i + 1 < format.size() ? P::FollowerOf(format[++i]) : P::kNothing;
    if (follower == P::kNothing || !put(follower)) return 0;
  }
  if (run != 0 && !put(P::kNothing)) return 0;
  return packed;
}

// A format read once and expanded many times, as AppendFormatArgs expands it: its
// plain conversions (a letter with at most one '-' or '0' flag and a short width) are
// found in advance; a format holding any other conversion is read at each expansion.
class ParsedFormat {
 public:
  explicit ParsedFormat(std::string_view format);

  std::string_view text() const { return text_; }
  void Append(std::string& out, std::span<const FormatArg> args, const char* percentText = nullptr) const;
  // The same expansion written from `at` on, up to `limit` at most: past its last
  // character, or null when it does not fit or the format holds a conversion that is
  // not plain (nothing then counts as written).
  char* Write(char* at, char* limit, std::span<const FormatArg> args, const char* percentText = nullptr) const;

  // One conversion: the literal text before it ends at its '%' (`at`), the conversion
  // at `end`.
  struct Piece {
    std::size_t at;
    std::size_t end;
    char letter;
    char flag;
    uint16_t width;
  };

 private:
  std::string text_;
  std::vector<Piece> pieces_;
  bool plain_ = true;
  uint64_t packed_ = 0;  // the format packed, when it packs
};

inline std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  AppendFormatArgs(out, format, args);
  return out;
}

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Format appending to `out`, without a string of its own.
template <class... A>
void AppendFormat(std::string& out, std::string_view format, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  AppendFormatArgs(out, format, std::span<const FormatArg>(list, sizeof...(A)));
}

// The decimal digits of `v` written backwards, two at a time, ending at `end` (twenty
// characters at most); returns where they begin. 32-bit values take the cheaper 32-bit
// division. Inline: the listings built piece by piece write their numbers through it.
template <class U>
inline char* WriteDecimalDigits(char* end, U v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (v >= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (v >= 10) {
    *--end = kPairs[static_cast<std::size_t>(v) * 2 + 1];
    *--end = kPairs[static_cast<std::size_t>(v) * 2];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// Bounded form: writes at most size - 1 characters and a terminating zero into
// `buffer` (size > 0) and returns the number of characters written.
std::size_t FormatToBuffer(char* buffer, std::size_t size, std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::size_t FormatTo(char* buffer, std::size_t size, std::string_view format, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return FormatToBuffer(buffer, size, format, std::span<const FormatArg>(list, sizeof...(A)));
}

}  // namespace platform
