/*
 * Checks, normalises and formats message texts, working on its arguments alone. Callers run Fits
 * first, then pass the text, normalised or not, to RingLine or QueueLine, neither of which checks
 * any length.
 */
#include "msgcenter/MessageLine.h"

#include "platform/Format.h"

namespace messageline {
namespace {

// Covers what the formats add around text and tag: at most 21 characters, from "[W]WARNING : (", a
// five-digit code and ") ". A sheet name is not covered.
constexpr std::size_t kLineReserve = 32;

bool IsPlain(char kind) { return kind == 'B' || kind == 'M'; }

// "(TAGcccc) text": the source tag, the code in four digits and the text.
std::string Coded(std::string_view tag, uint16_t code, std::string_view text) {
  return platform::Format("(%s%04d) %s", std::string(tag), code, std::string(text));
}

}  // namespace

bool Fits(std::string_view text, std::string_view tag) { return text.size() + tag.size() + kLineReserve <= kMaxLine; }

std::string Normalize(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\t') out[i] = ' ';
    // The bound spares a line feed in the last place: "b\nc\n" becomes "b|c\n".
    if (out[i] == '\n' && i + 1 < out.size()) out[i] = '|';
  }
  return out;
}

std::string RingLine(char kind, std::string_view tag, uint16_t code, std::string_view text) {
  if (IsPlain(kind)) return platform::Format("[%c]", kind) + std::string(text);
  if (kind == 'E') return "[E]ERROR : " + Coded(tag, code, text);
  if (kind == 'W') return "[W]WARNING : " + Coded(tag, code, text);
  return "UNKNOW : " + Coded(tag, code, text);
}

std::string QueueLine(char kind, std::string_view tag, uint16_t code, std::string_view text, const char* sheet) {
  if (IsPlain(kind)) return std::string(text);
  // An empty but non-null sheet name still adds its blank.
  const std::string where = sheet ? std::string(sheet) + " " : std::string();
  if (kind == 'E') return "ERROR: " + where + Coded(tag, code, text);
  if (kind == 'W') return "WARNING: " + where + Coded(tag, code, text);
  return "UNKNOW: " + Coded(tag, code, text);
}

}  // namespace messageline
