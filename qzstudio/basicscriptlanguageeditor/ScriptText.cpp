/*
 * Cuts bytes into lines in one pass and joins lines again with a chosen line end.
 */
#include "qzstudio/basicscriptlanguageeditor/ScriptText.h"

namespace {

std::string Join(const std::vector<std::string>& lines, std::string_view end) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + end.size();
  std::string out;
  out.reserve(size);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n != 0) out += end;
    out += lines[n];
  }
  return out;
}

}  // namespace

ScriptText ScriptText::FromBytes(std::string_view bytes) {
  ScriptText text;
  // The default empty line would otherwise stay in front of the ones read.
  text.lines.clear();
  std::size_t begin = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const char c = bytes[n];
    if (c != '\r' && c != '\n') continue;
    const bool crLf = c == '\r' && n + 1 < bytes.size() && bytes[n + 1] == '\n';
    text.lines.emplace_back(bytes.substr(begin, n - begin));
    if (crLf) ++n;
    begin = n + 1;
  }
  // What follows the last line end is a line even when empty, so "a\n" gives "a" and "", and
  // joining restores the end.
  text.lines.emplace_back(bytes.substr(begin));
  return text;
}

std::string ScriptText::ToBytes() const { return Join(lines, "\r\n"); }

std::string ScriptText::Joined() const { return Join(lines, "\n"); }
