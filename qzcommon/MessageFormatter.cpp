#include "qzcommon/MessageFormatter.h"

#include <algorithm>

#include "commons/text/FormatToString.h"

namespace {

std::string WithoutLineBreaks(std::string_view text) {
  std::string out(text);
  std::erase_if(out, [](char ch) { return ch == '\r' || ch == '\n'; });
  return out;
}

// The next argument as the conversion closed by `letter` takes it.
platform::FormatArg TakeArgument(char letter, va_list* args) {
  switch (letter) {
    case 's': return platform::FormatArg(va_arg(*args, const char*));
    case 'f': return platform::FormatArg(va_arg(*args, double));
    default: return platform::FormatArg(static_cast<int32_t>(va_arg(*args, int)));
  }
}

}  // namespace

std::string ExpandMessage(std::string_view format, va_list args) {
  va_list taken;
  va_copy(taken, args);
  StringFormatter out;
  std::size_t position = 0;
  while (position < format.size()) {
    std::string_view literal, conversion;
    const int kind = StringFormatter::NextPart(literal, conversion, format, position);
    out.Format(WithoutLineBreaks(literal));
    if (kind == StringFormatter::kNoConversion) continue;
    out.Format(conversion, TakeArgument(conversion.back(), &taken));
  }
  va_end(taken);
  return out.GetText();
}
