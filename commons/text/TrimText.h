// A text without the given characters at either end.
#pragma once

#include <string_view>

// The white-space characters of the C locale.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

inline std::string_view TrimText(std::string_view text, std::string_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}
