#include "platform/Format.h"

#include <locale.h>
#include <string.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include "platform/PackedFormatWriter.h"

namespace platform {

// AsSigned takes every kind up to Unsigned for an integer.
static_assert(FormatArg::Kind::Signed < FormatArg::Kind::Unsigned &&
              FormatArg::Kind::Unsigned < FormatArg::Kind::Real && FormatArg::Kind::Unsigned < FormatArg::Kind::Text &&
              FormatArg::Kind::Unsigned < FormatArg::Kind::Pointer);

int64_t FormatArg::OtherAsSigned() const {
  switch (kind_) {
    case Kind::Signed:
    case Kind::Unsigned: return i_;
    case Kind::Real:
      if (d_ != d_) return 0;
      if (d_ >= 9.2e18) return std::numeric_limits<int64_t>::max();
      if (d_ <= -9.2e18) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(d_);
    case Kind::Pointer: return static_cast<int64_t>(reinterpret_cast<intptr_t>(p_));
    case Kind::Text: return 0;
  }
  return 0;
}

double FormatArg::AsReal() const {
  switch (kind_) {
    case Kind::Real: return d_;
    case Kind::Signed: return static_cast<double>(i_);
    case Kind::Unsigned: return static_cast<double>(static_cast<uint64_t>(i_));
    default: return 0.0;
  }
}

const void* FormatArg::AsPointer() const {
  if (kind_ == Kind::Pointer || kind_ == Kind::Text) return p_;
  return reinterpret_cast<const void*>(static_cast<intptr_t>(AsSigned()));
}

namespace {

// Runs snprintf in the C locale of this thread only, whatever the process locale is.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t previous_;
};

template <class V>
int PrintInCLocale(char* buffer, std::size_t size, const char* cformat, V value) {
  CLocaleScope c_locale;
  return std::snprintf(buffer, size, cformat, value);
}

template <class Out, class V>
void AppendPrintf(Out& out, const char* cformat, V value) {
  char small[128];
  const int n = PrintInCLocale(small, sizeof small, cformat, value);
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
    return;
  }
  std::string whole(static_cast<std::size_t>(n) + 1, '\0');
  PrintInCLocale(whole.data(), whole.size(), cformat, value);
  out.append(whole.data(), static_cast<std::size_t>(n));
}

enum FormatFlag : uint8_t { kLeft = 1, kPlus = 2, kSpace = 4, kAlternate = 8, kZero = 16, kGrouping = 32 };

struct FlagLetter {
  char letter;
  FormatFlag flag;
};
constexpr FlagLetter kFlagLetters[] = {{'-', kLeft},      {'+', kPlus}, {' ', kSpace},
                                       {'#', kAlternate}, {'0', kZero}, {'\'', kGrouping}};

// The flag of every character, zero for those that are none: one look-up per character.
constexpr auto kFlagOf = [] {
  std::array<uint8_t, 256> table{};
  for (const FlagLetter& f : kFlagLetters) table[static_cast<unsigned char>(f.letter)] = f.flag;
  return table;
}();

uint8_t FlagOf(char ch) { return kFlagOf[static_cast<unsigned char>(ch)]; }

struct Conversion {
  uint8_t flags = 0;
  int64_t width = 0;       // 0 pads nothing, as no width does
  int64_t precision = -1;  // -1: none
  int bits = 32;           // integer width: 8, 16, 32 ("l" too) or 64
  char letter = 0;

  bool Has(FormatFlag f) const { return (flags & f) != 0; }
};

// The C format of one conversion, for the conversions left to the C library.
class CFormat {
 public:
  CFormat(const Conversion& c, const char* length, char letter) {
    Put('%');
    for (const FlagLetter& f : kFlagLetters)
      if (c.Has(f.flag)) Put(f.letter);
    if (c.width > 0) PutNumber(c.width);
    if (c.precision >= 0) Put('.'), PutNumber(c.precision);
    while (*length) Put(*length++);
    Put(letter);
    text_[size_] = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  void Put(char ch) { text_[size_++] = ch; }
  void PutNumber(int64_t n) {
    size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, std::end(text_), n).ptr - text_);
  }

  char text_[48];  // '%', six flags, two numbers of at most ten digits, '.', a length and a letter
  std::size_t size_ = 0;
};

// Cuts an integer to the conversion's width, sign-extending for signed conversions.
int64_t CutSigned(int64_t v, int bits) {
  switch (bits) {
    case 8: return static_cast<int8_t>(v);
    case 16: return static_cast<int16_t>(v);
    case 32: return static_cast<int32_t>(v);
    default: return v;
  }
}

uint64_t CutUnsigned(uint64_t v, int bits) {
  if (bits >= 64) return v;
  return v & ((uint64_t{1} << bits) - 1);
}

// Room for the digits of any 64-bit integer in any radix used, and a sign.
using DigitBuffer = char[24];

// Octal and hexadecimal digits; `Radix` is a power of two.
template <unsigned Radix, class U>
char* WriteDigitsBackwards(char* end, U v, const char* digits) {
  do {
    *--end = digits[v % Radix];
    v /= Radix;
  } while (v != 0);
  return end;
}

constexpr const char* kLowerHex = "0123456789abcdef";
constexpr const char* kUpperHex = "0123456789ABCDEF";

// The digits of `v` for an integer conversion letter, at the end of `buffer`.
template <class U>
std::string_view Digits(DigitBuffer& buffer, U v, char letter) {
  char* end = buffer + sizeof buffer;
  char* begin = nullptr;
  switch (letter) {
    case 'o': begin = WriteDigitsBackwards<8>(end, v, "01234567"); break;
    case 'x': begin = WriteDigitsBackwards<16>(end, v, kLowerHex); break;
    case 'X': begin = WriteDigitsBackwards<16>(end, v, kUpperHex); break;
    default: begin = WriteDecimalDigits(end, v); break;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

// A signed decimal, its sign in front when negative.
template <class S>
std::string_view SignedDecimal(DigitBuffer& buffer, S v) {
  using U = std::make_unsigned_t<S>;
  char* end = buffer + sizeof buffer;
  char* begin = WriteDecimalDigits(end, v < 0 ? U{0} - static_cast<U>(v) : static_cast<U>(v));
  if (v < 0) *--begin = '-';
  return {begin, static_cast<std::size_t>(end - begin)};
}

// One converted value as laid out before padding: a sign or radix prefix, leading
// zeros, then the body.
struct Field {
  std::string_view prefix;
  int64_t zeros = 0;
  std::string_view body;
  bool zero_fill = false;  // the width is filled with zeros after the prefix
};

// Reads one '-' or '0' flag and a width of up to three digits; false for any other
// flag or a longer width.
bool ReadPlainWidth(std::string_view f, std::size_t& i, char& flag, std::size_t& width) {
  if (f[i] == '-' || f[i] == '0') flag = f[i++];
  if (i < f.size() && FlagOf(f[i])) return false;
  for (int digits = 0; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
    if (++digits > 3) return false;
    width = width * 10 + static_cast<std::size_t>(f[i] - '0');
  }
  return true;
}

// The plain conversion at `at` (a '%') read; its letter is 0 for any other.
ParsedFormat::Piece ReadPlain(std::string_view f, std::size_t at) {
  ParsedFormat::Piece piece{at, at, 0, 0, 0};
  std::size_t i = at + 1;
  const std::size_t n = f.size();
  std::size_t width = 0;
  if (i < n && (f[i] == '-' || (f[i] >= '0' && f[i] <= '9')) && !ReadPlainWidth(f, i, piece.flag, width)) return piece;
  if (i < n && f[i] == 'l') ++i;
  if (i >= n) return piece;
  switch (f[i]) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 's': break;
    case '%':
      if (i != at + 1) return piece;
      break;
    default: return piece;
  }
  piece.letter = f[i];
  piece.width = static_cast<uint16_t>(width);
  piece.end = i + 1;
  return piece;
}

// An expansion written into the characters from `at` up to `limit`: once a piece
// does not fit, nothing more is written and the expansion has no end.
class SpanText {
 public:
  SpanText(char* at, char* limit) : at_(at), limit_(limit) {}

  SpanText& append(const char* text, std::size_t n) {
    if (n == 0 || !Room(n)) return *this;  // an empty view may have no characters at all
    std::memcpy(at_, text, n);
    at_ += n;
    return *this;
  }
  SpanText& append(std::string_view text) { return append(text.data(), text.size()); }
  SpanText& append(std::size_t n, char ch) {
    if (!Room(n)) return *this;
    std::memset(at_, ch, n);
    at_ += n;
    return *this;
  }
  SpanText& operator+=(char ch) { return append(1, ch); }
  // The digits of `magnitude`, a '-' in front when `negative`: counted, then written
  // in place.
  SpanText& AppendDecimal(uint32_t magnitude, bool negative) {
    std::size_t count = negative ? 2 : 1;
    for (uint64_t limit = 10; magnitude >= limit; limit *= 10) ++count;
    if (!Room(count)) return *this;
    WriteDecimalDigits(at_ + count, magnitude);
    if (negative) *at_ = '-';
    at_ += count;
    return *this;
  }

  // Past the last character written; null when the expansion did not fit.
  char* end() const { return full_ ? nullptr : at_; }

 private:
  bool Room(std::size_t n) {
    if (n <= static_cast<std::size_t>(limit_ - at_)) return true;
    full_ = true;
    limit_ = at_;
    return false;
  }

  char* at_;
  char* limit_;
  bool full_ = false;
};

// The digits of `magnitude`, a '-' in front when `negative`, appended to a text or
// written into a span.
void AppendDecimal(std::string& out, uint32_t magnitude, bool negative) {
  DigitBuffer buffer;
  char* const end = buffer + sizeof buffer;
  char* begin = WriteDecimalDigits(end, magnitude);
  if (negative) *--begin = '-';
  out.append(begin, static_cast<std::size_t>(end - begin));
}
void AppendDecimal(SpanText& out, uint32_t magnitude, bool negative) { out.AppendDecimal(magnitude, negative); }

// Expands formats into `Out`: a string, or a span of characters.
template <class Out>
class Expander {
 public:
  Expander(Out& out, std::span<const FormatArg> args, const char* percentText)
      : out_(out), args_(args), percentText_(percentText) {}

  void Run(std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
      const auto* percent = static_cast<const char*>(std::memchr(format.data() + i, '%', format.size() - i));
      if (percent == nullptr) {
        out_.append(format.data() + i, format.size() - i);
        return;
      }
      const auto at = static_cast<std::size_t>(percent - format.data());
      if (at > i) out_.append(format.data() + i, at - i);
      i = ConvertSimple(format, at);
      if (i == at) i = Convert(format, at);
    }
  }

  // Expands the pieces of a parsed format.
  void Run(std::string_view format, std::span<const ParsedFormat::Piece> pieces) {
    std::size_t i = 0;
    for (const ParsedFormat::Piece& piece : pieces) {
      if (piece.at > i) out_.append(format.data() + i, piece.at - i);
      i = EmitPlain(piece) ? piece.end : Convert(format, piece.at);
    }
    if (i < format.size()) out_.append(format.data() + i, format.size() - i);
  }

 private:
  // The conversions most formats are made of: a letter with at most one '-' or '0'
  // flag, a width of up to three digits and no precision ("l" changes nothing for
  // them), appended without laying out a general field. Returns the index after the
  // conversion, or `at` (nothing consumed) for any other conversion.
  std::size_t ConvertSimple(std::string_view f, std::size_t at) {
    const ParsedFormat::Piece piece = ReadPlain(f, at);
    return piece.letter != 0 && EmitPlain(piece) ? piece.end : at;
  }

  // Appends a plain conversion; false, with nothing consumed, for a text conversion
  // whose argument is not a text.
  bool EmitPlain(const ParsedFormat::Piece& piece) {
    DigitBuffer buffer;
    const std::size_t width = piece.width;
    const char flag = piece.flag;
    switch (piece.letter) {
      case 'd':
      case 'i': {
        const auto v = static_cast<int32_t>(NextSigned());
        if (width != 0) {
          AppendPlain(SignedDecimal(buffer, v), width, flag, true);
          break;
        }
        AppendDecimal(out_, v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v), v < 0);
        break;
      }
      case 'u':
        if (width == 0) {
          AppendDecimal(out_, static_cast<uint32_t>(NextSigned()), false);
          break;
        }
        [[fallthrough]];
      case 'x':
      case 'X':
        AppendPlain(Digits(buffer, static_cast<uint32_t>(NextSigned()), piece.letter), width, flag, true);
        break;
      case 'c': {
        const char ch = static_cast<char>(NextSigned());
        AppendPlain({&ch, 1}, width, flag, false);
        break;
      }
      case 's': {
        const char* text = next_ < args_.size() ? args_[next_].AsText() : nullptr;
        if (text == nullptr) return false;  // no text: a number, "(null)" or nothing
        ++next_;
        if (width == 0)
          out_.append(Shown(text));
        else
          AppendPlain(Shown(text), width, flag, false);
        break;
      }
      case '%': out_ += '%'; break;
      default: return false;
    }
    return true;
  }

  std::string_view Shown(const char* text) const { return ShownText(text, percentText_); }

  // Appends the body of a plain conversion, padded to `width` when it is shorter.
  void AppendPlain(std::string_view body, std::size_t width, char flag, bool number) {
    if (width <= body.size())
      out_.append(body.data(), body.size());
    else
      AppendPadded(body, width - body.size(), flag, number);
  }

  // Pads `body` on the left, or on the right for '-'; a number with '0' is filled
  // with zeros after its sign.
  void AppendPadded(std::string_view body, std::size_t pad, char flag, bool number) {
    if (flag == '-') {
      out_.append(body).append(pad, ' ');
    } else if (flag == '0' && number) {
      if (body.front() == '-') out_ += '-', body.remove_prefix(1);
      out_.append(pad, '0').append(body);
    } else {
      out_.append(pad, ' ').append(body);
    }
  }

  // The next argument as a signed integer, zero when it is missing.
  int64_t NextSigned() { return next_ < args_.size() ? args_[next_++].AsSigned() : 0; }

  const FormatArg* NextOrNull() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

  // A missing argument counts as a zero.
  const FormatArg& Next() {
    static const FormatArg kMissing(0);
    const FormatArg* a = NextOrNull();
    return a ? *a : kMissing;
  }

  int NextInt() { return static_cast<int>(CutSigned(Next().AsSigned(), 32)); }

  // Expands the conversion starting at `at` (a '%') and returns the index after it.
  std::size_t Convert(std::string_view f, std::size_t at) {
    std::size_t i = at + 1;
    Conversion c;
    while (i < f.size() && FlagOf(f[i])) c.flags |= FlagOf(f[i++]);
    const int64_t width = ReadCount(f, i);
    if (width < 0) c.flags |= kLeft;  // a negative width means left alignment
    c.width = width < 0 ? -width : width;
    if (i < f.size() && f[i] == '.') {
      const int64_t precision = ReadCount(f, ++i);
      c.precision = precision < 0 ? -1 : precision;  // a negative precision counts as none
    }
    ReadLength(f, i, c.bits);
    if (i >= f.size()) {  // the format ends inside the conversion
      out_.append(f.substr(at));
      return f.size();
    }
    c.letter = f[i++];
    if (!Emit(c)) out_.append(f.substr(at, i - at));
    return i;
  }

  // A count of the format, or the next argument for a '*' (the only way to a negative one).
  int64_t ReadCount(std::string_view f, std::size_t& i) {
    if (i >= f.size() || f[i] != '*') return ReadNumber(f, i);
    ++i;
    return NextInt();
  }

  static int64_t ReadNumber(std::string_view f, std::size_t& i) {
    int64_t n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      if (n < 100000) n = n * 10 + (f[i] - '0');
      ++i;
    }
    return n;
  }

  static void ReadLength(std::string_view f, std::size_t& i, int& bits) {
    auto at = [&](char ch) { return i < f.size() && f[i] == ch; };
    if (at('h')) {
      ++i;
      bits = 16;
      if (at('h')) ++i, bits = 8;
    } else if (at('l')) {
      ++i;
      bits = 32;
      if (at('l')) ++i, bits = 64;
    } else if (at('q') || at('j')) {
      ++i;
      bits = 64;
    } else if (at('z') || at('t') || at('L')) {
      ++i;
      bits = 64;
    }
  }

  // Appends one conversion; false when the letter is not a conversion.
  bool Emit(const Conversion& c) {
    switch (c.letter) {
      case '%': out_ += '%'; return true;
      case 'd':
      case 'i': EmitSigned(c, CutSigned(Next().AsSigned(), c.bits)); return true;
      case 'u':
      case 'o':
      case 'x':
      case 'X': EmitUnsigned(c, CutUnsigned(Next().AsUnsigned(), c.bits)); return true;
      case 'c': {
        const char ch = static_cast<char>(Next().AsSigned());
        AppendField(c, {{}, 0, {&ch, 1}});
        return true;
      }
      case 's': EmitText(c, NextOrNull()); return true;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': AppendPrintf(out_, CFormat(c, "", c.letter).c_str(), Next().AsReal()); return true;
      case 'p': AppendPrintf(out_, CFormat(c, "", 'p').c_str(), Next().AsPointer()); return true;
      case 'n': NextOrNull(); return true;  // never writes through an argument
      default: return false;
    }
  }

  void EmitSigned(const Conversion& c, int64_t v) {
    if (c.Has(kGrouping)) return AppendPrintf(out_, CFormat(c, "ll", c.letter).c_str(), static_cast<long long>(v));
    const std::string_view sign = v < 0 ? "-" : c.Has(kPlus) ? "+" : c.Has(kSpace) ? " " : "";
    EmitInteger(c, v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v), sign);
  }

  void EmitUnsigned(const Conversion& c, uint64_t v) {
    if (c.Has(kGrouping))
      return AppendPrintf(out_, CFormat(c, "ll", c.letter).c_str(), static_cast<unsigned long long>(v));
    const bool radix_prefix = c.letter != 'o' && c.letter != 'u' && c.Has(kAlternate) && v != 0;
    EmitInteger(c, v, radix_prefix ? (c.letter == 'x' ? "0x" : "0X") : "");
  }

  void EmitInteger(const Conversion& c, uint64_t magnitude, std::string_view prefix) {
    DigitBuffer buffer;
    const std::string_view digits =
        c.precision == 0 && magnitude == 0 ? std::string_view() : Digits(buffer, magnitude, c.letter);
    const auto count = static_cast<int64_t>(digits.size());
    int64_t zeros = c.precision > count ? c.precision - count : 0;
    // '#' on octal makes the first digit a zero
    if (c.letter == 'o' && c.Has(kAlternate) && zeros == 0 && (digits.empty() || digits[0] != '0')) zeros = 1;
    AppendField(c, {prefix, zeros, digits, c.Has(kZero) && c.precision < 0});
  }

  // A missing argument shows as an empty text, a number as its digits.
  void EmitText(const Conversion& c, const FormatArg* arg) {
    DigitBuffer number;
    std::string_view text;
    static const FormatArg kNoText("");
    const FormatArg& a = arg ? *arg : kNoText;
    switch (a.kind()) {
      case FormatArg::Kind::Text: text = a.AsText() ? Shown(a.AsText()) : "(null)"; break;
      case FormatArg::Kind::Real: text = RealText(number, a.AsReal()); break;
      case FormatArg::Kind::Unsigned: text = Digits(number, a.AsUnsigned(), 'u'); break;
      case FormatArg::Kind::Pointer:
        if (!a.AsPointer()) {
          text = "(null)";
          break;
        }
        [[fallthrough]];
      case FormatArg::Kind::Signed: text = SignedDecimal(number, a.AsSigned()); break;
    }
    if (c.precision >= 0 && text.size() > static_cast<uint64_t>(c.precision))
      text = text.substr(0, static_cast<std::size_t>(c.precision));
    AppendField(c, {{}, 0, text});
  }

  static std::string_view RealText(DigitBuffer& buffer, double v) {
    const int n = PrintInCLocale(buffer, sizeof buffer, "%g", v);
    return {buffer, n > 0 ? static_cast<std::size_t>(n) : 0};
  }

  // Appends a field padded to the conversion's width. Like the C library, writes
  // nothing for a conversion longer than the largest int.
  void AppendField(const Conversion& c, Field f) {
    const int64_t length = static_cast<int64_t>(f.prefix.size() + f.body.size()) + f.zeros;
    int64_t pad = c.width > length ? c.width - length : 0;
    if (length + pad > std::numeric_limits<int>::max()) return;
    const bool left = c.Has(kLeft);
    if (f.zero_fill && !left) f.zeros += pad, pad = 0;
    // Most fields are a body alone: the empty parts cost nothing.
    if (pad > 0 && !left) out_.append(static_cast<std::size_t>(pad), ' ');
    if (!f.prefix.empty()) out_.append(f.prefix);
    if (f.zeros > 0) out_.append(static_cast<std::size_t>(f.zeros), '0');
    out_.append(f.body);
    if (pad > 0 && left) out_.append(static_cast<std::size_t>(pad), ' ');
  }

  Out& out_;
  std::span<const FormatArg> args_;
  const char* percentText_;
  std::size_t next_ = 0;
};

}  // namespace

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args,
                      const char* percentText) {
  Expander<std::string>(out, args, percentText).Run(format);
}

ParsedFormat::ParsedFormat(std::string_view format) : text_(format), packed_(PackFormat(format)) {
  for (std::size_t i = 0; i < format.size();) {
    const auto* percent = static_cast<const char*>(std::memchr(format.data() + i, '%', format.size() - i));
    if (percent == nullptr) break;
    const Piece piece = ReadPlain(format, static_cast<std::size_t>(percent - format.data()));
    if (piece.letter == 0) {  // read again at each expansion, as any format is
      pieces_.clear();
      plain_ = false;
      return;
    }
    pieces_.push_back(piece);
    i = piece.end;
  }
}

void ParsedFormat::Append(std::string& out, std::span<const FormatArg> args, const char* percentText) const {
  if (plain_)
    Expander<std::string>(out, args, percentText).Run(text(), pieces_);
  else
    Expander<std::string>(out, args, percentText).Run(text());
}

char* ParsedFormat::Write(char* at, char* limit, std::span<const FormatArg> args, const char* percentText) const {
  if (packed_ != 0) {
    char* const end = WritePackedFormat(at, limit, text_.data(), packed_, args, percentText);
    if (end != nullptr) return end;
  }
  if (!plain_) return nullptr;
  SpanText out(at, limit);
  Expander<SpanText>(out, args, percentText).Run(text(), pieces_);
  return out.end();
}

std::size_t FormatToBuffer(char* buffer, std::size_t size, std::string_view format, std::span<const FormatArg> args) {
  if (!buffer || size == 0) return 0;
  const std::string text = FormatArgs(format, args);
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

}  // namespace platform
