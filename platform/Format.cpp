#include "platform/Format.h"

#include <locale.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

int64_t FormatArg::AsSigned() const {
  switch (kind_) {
    case Kind::Signed: return i_;
    case Kind::Unsigned: return static_cast<int64_t>(u_);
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

uint64_t FormatArg::AsUnsigned() const { return static_cast<uint64_t>(AsSigned()); }

double FormatArg::AsReal() const {
  switch (kind_) {
    case Kind::Real: return d_;
    case Kind::Signed: return static_cast<double>(i_);
    case Kind::Unsigned: return static_cast<double>(u_);
    default: return 0.0;
  }
}

const char* FormatArg::AsText() const { return kind_ == Kind::Text ? s_ : nullptr; }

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
void AppendPrintf(std::string& out, const std::string& cformat, V value) {
  CLocaleScope c_locale;
  char small[128];
  const int n = std::snprintf(small, sizeof small, cformat.c_str(), value);
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, cformat.c_str(), value);
  out.resize(at + static_cast<std::size_t>(n));
}

struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  int bits = 32;  // integer width: 8, 16, 32 ("l" too) or 64
  char letter = 0;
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

class Expander {
 public:
  Expander(std::string& out, std::span<const FormatArg> args) : out_(out), args_(args) {}

  void Run(std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
      const std::size_t percent = format.find('%', i);
      if (percent == std::string_view::npos) {
        out_.append(format.substr(i));
        return;
      }
      out_.append(format.substr(i, percent - i));
      i = Convert(format, percent);
    }
  }

 private:
  const FormatArg* Next() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

  int NextInt() {
    const FormatArg* a = Next();
    return a ? static_cast<int>(CutSigned(a->AsSigned(), 32)) : 0;
  }

  // Expands the conversion starting at `at` (a '%') and returns the index after it.
  std::size_t Convert(std::string_view f, std::size_t at) {
    std::size_t i = at + 1;
    Conversion c;
    while (i < f.size() && std::strchr("-+ #0'", f[i])) c.flags += f[i++];
    c.width = ReadNumber(f, i);
    if (i < f.size() && f[i] == '.') {
      ++i;
      c.precision = ReadNumber(f, i);
      if (c.precision < 0) c.precision = 0;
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

  int ReadNumber(std::string_view f, std::size_t& i) {
    if (i < f.size() && f[i] == '*') {
      ++i;
      return NextInt();
    }
    if (i >= f.size() || f[i] < '0' || f[i] > '9') return -1;
    int n = 0;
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

  std::string CFormat(const Conversion& c, const char* length, char letter) const {
    std::string s = "%" + c.flags;
    if (c.width >= 0) s += std::to_string(c.width);
    if (c.precision >= 0) s += "." + std::to_string(c.precision);
    s += length;
    s += letter;
    return s;
  }

  // Appends one conversion; false when the letter is not a conversion.
  bool Emit(Conversion c) {
    if (c.width < -1) {  // a negative '*' width means left alignment
      c.flags += '-';
      c.width = -c.width;
    }
    static const FormatArg kMissing(0);
    switch (c.letter) {
      case '%': out_ += '%'; return true;
      case 'd':
      case 'i': {
        const FormatArg* a = Next();
        AppendPrintf(out_, CFormat(c, "ll", 'd'),
                     static_cast<long long>(CutSigned((a ? a : &kMissing)->AsSigned(), c.bits)));
        return true;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        const FormatArg* a = Next();
        AppendPrintf(out_, CFormat(c, "ll", c.letter),
                     static_cast<unsigned long long>(CutUnsigned((a ? a : &kMissing)->AsUnsigned(), c.bits)));
        return true;
      }
      case 'c': {
        const FormatArg* a = Next();
        AppendPrintf(out_, CFormat(c, "", 'c'),
                     static_cast<int>(static_cast<unsigned char>((a ? a : &kMissing)->AsSigned())));
        return true;
      }
      case 's': EmitText(c, Next()); return true;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        const FormatArg* a = Next();
        AppendPrintf(out_, CFormat(c, "", c.letter), (a ? a : &kMissing)->AsReal());
        return true;
      }
      case 'p': {
        const FormatArg* a = Next();
        AppendPrintf(out_, CFormat(c, "", 'p'), a ? a->AsPointer() : nullptr);
        return true;
      }
      case 'n': Next(); return true;  // never writes through an argument
      default: return false;
    }
  }

  void EmitText(const Conversion& c, const FormatArg* a) {
    std::string number;
    const char* text = "";
    if (a && a->kind() == FormatArg::Kind::Text) {
      text = a->AsText() ? a->AsText() : "(null)";
    } else if (a && a->kind() == FormatArg::Kind::Pointer && !a->AsPointer()) {
      text = "(null)";
    } else if (a) {
      Expander(number, std::span<const FormatArg>(a, 1))
          .Run(a->kind() == FormatArg::Kind::Real       ? "%g"
               : a->kind() == FormatArg::Kind::Unsigned ? "%llu"
                                                        : "%lld");
      text = number.c_str();
    }
    AppendPrintf(out_, CFormat(c, "", 's'), text);
  }

  std::string& out_;
  std::span<const FormatArg> args_;
  std::size_t next_ = 0;
};

}  // namespace

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  Expander(out, args).Run(format);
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
