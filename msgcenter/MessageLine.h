// The text lines of the message centre: normalisation of message texts and the
// line formats of the ring and of the compiler-message queue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace messageline {

// The longest line either store keeps.
constexpr std::size_t kMaxLine = 511;

// True when a text with this source tag may be stored: its length plus the tag's
// length plus 32 stays within kMaxLine.
bool Fits(std::string_view text, std::string_view tag);

// Tabs become blanks; a line feed followed by another character becomes '|' (a
// line feed at the very end stays).
std::string Normalize(std::string_view text);

// A ring line: "[B]text", "[E]ERROR : (NET0012) text", "[W]WARNING : (...) text",
// or "UNKNOW : (...) text" for any other kind.
std::string RingLine(char kind, std::string_view tag, uint16_t code, std::string_view text);

// A queue line: the text alone for 'B' and 'M', "ERROR: (NET0012) text",
// "WARNING: (...) text" or "UNKNOW: (...) text". With a sheet name (non-null) the
// error and warning lines name the sheet: "ERROR: Main (NET0012) text".
std::string QueueLine(char kind, std::string_view tag, uint16_t code, std::string_view text, const char* sheet);

}  // namespace messageline
