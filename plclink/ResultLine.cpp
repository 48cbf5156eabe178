/*
 * Reads text replies byte by byte under countdown slot 0, which starts with the first time-out and
 * is set anew after each byte. One routine throws the bytes away until the line is quiet; the
 * other collects them and has the text checked at each carriage return. Both overwrite slot 0, so
 * a caller cannot keep a countdown of its own there.
 */
#include "plclink/ResultLine.h"

#include <cctype>
#include <cstring>

#include "plclink/Channels.h"
#include "plclink/TimeBase.h"

namespace plclink {
namespace {

constexpr std::size_t kMaxStored = 62;

enum class Shape { Broken, NotOk, Ok };

// Checks "[" digits "]" "," letter "=" and then whether the text begins with "OK".
Shape ParseResultLine(const char* text, std::size_t n, char* letter) {
  std::size_t i = 0;
  if (n == 0 || text[i++] != '[') return Shape::Broken;
  const std::size_t digits = i;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // The length test covers the four characters "],L=" before they are read.
  if (i == digits || i + 4 > n || text[i] != ']' || text[i + 1] != ',') return Shape::Broken;
  if (!std::isalpha(static_cast<unsigned char>(text[i + 2])) || text[i + 3] != '=') return Shape::Broken;
  if (letter) *letter = text[i + 2];
  i += 4;
  // In "[0],A=OK" the digits end at 2, the letter is at 4 and the text starts at 6, leaving just
  // the two characters needed.
  return (n - i >= 2 && text[i] == 'O' && text[i + 1] == 'K') ? Shape::Ok : Shape::NotOk;
}

}  // namespace

void DrainUntilQuiet(Channels& channels, int channel, uint32_t firstMs, uint32_t quietMs) {
  TimeBase& time = channels.Time();
  time.SetCountdown(0, firstMs);
  while (channels.WaitInput(channel, 0)) {
    time.SetCountdown(0, quietMs);
    channels.DropByte(channel);
  }
}

int WaitForResultLine(Channels& channels, int channel, char* letter, uint32_t firstMs, uint32_t nextMs) {
  TimeBase& time = channels.Time();
  char stored[kMaxStored + 1];
  std::size_t n = 0;
  if (letter) *letter = 0;
  time.SetCountdown(0, firstMs);
  while (channels.WaitInput(channel, 0)) {
    time.SetCountdown(0, nextMs);
    const char c = static_cast<char>(channels.PeekByte(channel));
    channels.DropByte(channel);
    // A carriage return before any stored character is skipped below, so leading line ends do no
    // harm.
    if (c == '\r' && n > 0) {
      const Shape shape = ParseResultLine(stored, n, letter);
      if (shape == Shape::Broken) return 0;
      if (shape == Shape::Ok) return 1;
      continue;
    }
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (n == kMaxStored) return 0;
    stored[n++] = c;
  }
  return 0;
}

}  // namespace plclink
