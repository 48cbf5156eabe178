// FormatToString: the printf-style formatter that expands a format into a kQC_String.
//
// A format is split into literal runs and conversions. A conversion runs from a '%'
// up to and including the first of the letters d, u, X, s, f, c (or to the end of
// the format); the first of l, d, f, X, u, s, c met in it decides what argument it
// takes: l, d, X and u one 32-bit integer, s a text, f a double, c a character (the
// low byte of its argument). A conversion that the format ends inside takes no
// argument and expands to nothing. Flags, widths and precisions are kept, but a '*'
// width or precision is left out (every conversion takes exactly one argument, its
// value). Numbers use the C locale. The result holds at most 1023 characters; longer expansions are
// cut there.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "commons/text/kQC_String.h"
#include "platform/Format.h"

class StringFormatter {
 public:
  static constexpr std::size_t kMaxText = 1023;

  // What argument a conversion takes.
  enum ConversionKind : int {
    kNoConversion = 0,
    kLong = 1,      // 'l': a 32-bit integer
    kDecimal = 2,   // 'd': a 32-bit integer
    kUnsigned = 3,  // 'X' or 'u': a 32-bit integer
    kText = 4,      // 's'
    kReal = 5,      // 'f': a double
    kChar = 6,      // 'c': the argument's low byte
  };

  StringFormatter() = default;

  // Splits format at position into the literal run before the next '%' and the
  // conversion that follows; advances position past both and answers the kind.
  static int NextPart(std::string_view& literal, std::string_view& conversion, std::string_view format,
                      std::size_t& position);

  // Appends the expansion of format with args to the text.
  void Format(std::string_view format, std::span<const platform::FormatArg> args);

  template <class... A>
  void Format(std::string_view format, const A&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    Format(format, std::span<const platform::FormatArg>(list, sizeof...(A)));
  }

  void Clear();
  const char* GetText() const { return text_; }
  std::size_t GetLength() const { return length_; }

 private:
  void AppendText(std::string_view text);

  char text_[kMaxText + 1] = {};
  std::size_t length_ = 0;
};

// Empties the formatter, expands the format into it, assigns the result to string
// (an empty result leaves string absent) and answers the formatter's text.
const char* FormatToString(StringFormatter& formatter, kQC_String& string, std::string_view format,
                           std::span<const platform::FormatArg> args);

template <class... A>
const char* FormatToString(StringFormatter& formatter, kQC_String& string, std::string_view format, const A&... args) {
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  return FormatToString(formatter, string, format, std::span<const platform::FormatArg>(list, sizeof...(A)));
}
