#include "commons/text/FormatToString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view kConversionEnds = "duXsfc";

int KindOf(std::string_view conversion) {
  const std::size_t at = conversion.find_first_of("ldfXusc");
  if (at == std::string_view::npos) return StringFormatter::kNoConversion;
  switch (conversion[at]) {
    case 'l': return StringFormatter::kLong;
    case 'd': return StringFormatter::kDecimal;
    case 'X':
    case 'u': return StringFormatter::kUnsigned;
    case 's': return StringFormatter::kText;
    case 'f': return StringFormatter::kReal;
    default: return StringFormatter::kChar;
  }
}

// The argument as the conversion's kind takes it.
platform::FormatArg Taken(int kind, const platform::FormatArg& arg) {
  switch (kind) {
    case StringFormatter::kText: return arg;
    case StringFormatter::kReal: return platform::FormatArg(arg.AsReal());
    case StringFormatter::kChar: return platform::FormatArg(static_cast<unsigned char>(arg.AsSigned()));
    default: return platform::FormatArg(static_cast<int32_t>(arg.AsSigned()));
  }
}

// Each conversion takes exactly one argument, its value: a '*' width or precision
// (which would take the value as a width) is left out.
std::string WithoutStars(std::string_view conversion) {
  std::string text(conversion);
  std::erase(text, '*');
  return text;
}

}  // namespace

int StringFormatter::NextPart(std::string_view& literal, std::string_view& conversion, std::string_view format,
                              std::size_t& position) {
  const std::size_t start = std::min(position, format.size());
  const std::size_t percent = std::min(format.find('%', start), format.size());
  literal = format.substr(start, percent - start);
  const std::size_t end = format.find_first_of(kConversionEnds, percent);
  const std::size_t stop = end == std::string_view::npos ? format.size() : end + 1;
  conversion = format.substr(percent, stop - percent);
  position = stop;
  // A conversion that the format ends inside (no closing letter) takes nothing.
  return end == std::string_view::npos ? kNoConversion : KindOf(conversion);
}

void StringFormatter::Format(std::string_view format, std::span<const platform::FormatArg> args) {
  static const platform::FormatArg kMissing(0);
  std::size_t position = 0;
  std::size_t next = 0;
  while (position < format.size()) {
    std::string_view literal, conversion;
    const int kind = NextPart(literal, conversion, format, position);
    AppendText(literal);
    if (kind == kNoConversion) continue;
    const platform::FormatArg arg = Taken(kind, next < args.size() ? args[next++] : kMissing);
    AppendText(platform::FormatArgs(WithoutStars(conversion), std::span<const platform::FormatArg>(&arg, 1)));
  }
}

void StringFormatter::Clear() {
  text_[0] = '\0';
  length_ = 0;
}

void StringFormatter::AppendText(std::string_view text) {
  // The text is a C text: an expansion that holds a zero character (a "%c" of 0) ends
  // there, and what the format adds after it still follows.
  text = text.substr(0, text.find('\0'));
  const std::size_t n = std::min(text.size(), kMaxText - length_);
  std::memcpy(text_ + length_, text.data(), n);
  length_ += n;
  text_[length_] = '\0';
}

const char* FormatToString(StringFormatter& formatter, kQC_String& string, std::string_view format,
                           std::span<const platform::FormatArg> args) {
  formatter.Clear();
  formatter.Format(format, args);
  string = formatter.GetText();
  return formatter.GetText();
}
