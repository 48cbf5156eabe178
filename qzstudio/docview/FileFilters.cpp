/*
 * Turns a system filter string into name filters, and a name filter back into its patterns. The
 * text is cut into views of the caller's string, which are trimmed and reassembled, and only the
 * results are copies. Both directions share Split, which keeps empty parts, so its callers decide
 * what an empty one means.
 */
#include "qzstudio/docview/FileFilters.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The rest after the last separator is a part too, even when empty: "a||" gives "a" and two
  // empty parts, and an empty text gives one.
  parts.push_back(text.substr(start));
  return parts;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The description without a trailing parenthesised group.
std::string_view Description(std::string_view text) {
  text = Trim(text);
  const std::size_t open = text.rfind('(');
  // "Sheet Files (*.fbd)" becomes "Sheet Files", while "(*.*)" alone becomes empty. A parenthesis
  // that does not close at the end stays.
  if (!text.empty() && text.back() == ')' && open != std::string_view::npos) text = Trim(text.substr(0, open));
  return text;
}

std::string Patterns(std::string_view patterns) {
  std::string out;
  for (std::string_view pattern : Split(patterns, ';')) {
    pattern = Trim(pattern);
    if (pattern.empty()) continue;
    if (!out.empty()) out += ' ';
    out += pattern == "*.*" ? "*" : std::string(pattern);
  }
  return out;
}

}  // namespace

std::vector<std::string> ConvertFileFilters(std::string_view systemFilter) {
  const std::vector<std::string_view> parts = Split(systemFilter, '|');
  std::vector<std::string> filters;
  // Fields are taken in pairs, and a last description without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() || parts[i + 1].empty()) break;  // "||" ends the list
    const std::string patterns = Patterns(parts[i + 1]);
    if (patterns.empty()) continue;
    const std::string_view description = Description(parts[i]);
    // Without a description the patterns stand alone, with no parentheses.
    filters.push_back(description.empty() ? patterns : std::string(description) + " (" + patterns + ")");
  }
  return filters;
}

std::vector<std::string> FilterPatterns(std::string_view nameFilter) {
  const std::size_t open = nameFilter.rfind('(');
  // In "Sheet Files (*.fbd)" the parenthesis is at 12 of 19 characters, so 19 - 12 - 2 = 5 are
  // taken: "*.fbd". A filter without a closing parenthesis is read as patterns throughout.
  if (!nameFilter.empty() && nameFilter.back() == ')' && open != std::string_view::npos)
    nameFilter = nameFilter.substr(open + 1, nameFilter.size() - open - 2);
  std::vector<std::string> patterns;
  for (std::string_view pattern : Split(nameFilter, ' ')) {
    if (!pattern.empty()) patterns.emplace_back(pattern);
  }
  return patterns;
}
