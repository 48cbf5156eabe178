/*
 * Looks up a value by scanning the whole text anew on each read, line by line, while remembering
 * whether the current section is the wanted one. The first matching key wins, and a section that
 * appears twice is searched in both places.
 */
#include "qzstudio/mainframe/IniFile.h"

#include "platform/TextCompare.h"

namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && platform::CompareNoCase(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

std::string_view Unquote(std::string_view value) {
  // The size test keeps a lone quote from counting as both opening and closing mark.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string IniFile::Read(std::string_view section, std::string_view key, std::string_view def) const {
  bool inSection = false;
  std::string_view rest = text_;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without a closing bracket matches nothing and also ends the section before it.
      inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
    // Quotes go after the trimming, so blanks inside them survive.
    return std::string(Unquote(Trim(line.substr(equals + 1))).substr(0, kMaxValue));
  }
  return std::string(def.substr(0, kMaxValue));
}
