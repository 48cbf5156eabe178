/*
 * Talks to a PLC in short texts and leaves bulk transfers to the frame and download code. A
 * command typically drains old input, sends its text and waits: attention texts are answered
 * through WaitForAck, which feeds queued bytes to link.ack, star commands through
 * WaitForResultLine. Run, stop, erase and download establish a connection first, and the last two
 * also stop the PLC before they go on. The status queries clear r.status before asking, so a field
 * left at 0 means that nothing usable was read.
 */
#include "plclink/AsciiCommands.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Format.h"
#include "plclink/Download.h"
#include "plclink/FrameCommands.h"
#include "plclink/FrameWait.h"
#include "plclink/Link.h"
#include "plclink/ResultLine.h"
#include "qzlang/MessageCodes.h"

namespace plclink {
namespace {

constexpr char kPrefix[] = "*ACK#ESC";
// States 0 to 7 count matched prefix characters and 8 to 12 the five digits, so these values must
// follow the length of kPrefix.
constexpr uint8_t kFirstDigit = 8;
constexpr uint8_t kComma = 13;
constexpr uint8_t kKind = 14;
constexpr uint8_t kText = 15;

// Attention texts by code.
std::string AttentionText(char code, uint16_t station) {
  // Station 7 with code '1' gives "*ATN#ESC00007,1", with code 'A' "***ATN#ESC00007,A". No line
  // end is added.
  const bool triple = code == '8' || code == 'A' || code == 'E';
  return platform::Format(triple ? "***ATN#ESC%05d,%c" : "*ATN#ESC%05d,%c", station, code);
}

// Up to three tries: drain, the attention text, its acknowledge within `ms`.
int Attention(Link& link, int channel, uint16_t station, char code, uint32_t ms, char* text = nullptr) {
  const std::string command = AttentionText(code, station);
  // A user break during the wait counts as a failed try like a timeout, so the caller sees only 0
  // or kNoAnswer.
  for (int attempt = 0; attempt < 3; ++attempt) {
    DrainUntilQuiet(link.channels, channel, 100, 100);
    link.channels.PutString(channel, command.c_str());
    if (WaitForAck(link, channel, text, ms) == 0) return 0;
  }
  return codes::kNoAnswer;
}

// The gateway behind channel 1 is given the baud rate of its serial line before a command; other
// channels need nothing.
void Tunnel(Link& link, int channel) {
  if (channel == 1) link.udp.SendSerialParameters(link.tunnelBaud);
}

// The outcome of the presence check is ignored and only attention 1 decides. The check does clear
// r.status, which callers must expect.
bool EnsureConnected(Link& link, int channel, tagPLCLINK& r) {
  AsciiPresence(link, channel, r);
  return AsciiConnectAttempt(link, channel, r, false);
}

// Up to three tries of a star command answered by an accepted result line.
bool StarCommand(Link& link, int channel, const std::string& text, uint32_t drainFirst, uint32_t first) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    DrainUntilQuiet(link.channels, channel, drainFirst, 100);
    link.channels.SendText(channel, text.c_str());
    char letter;
    if (WaitForResultLine(link.channels, channel, &letter, first, 200)) return true;
  }
  return false;
}

}  // namespace

void AckParser::Reset() {
  state_ = 0;
  length_ = 0;
}

// Handles one character according to state_. "*ACK#ESC00012,7R\r\n" gives number 12, kind '7' and
// text "R" on the newline. The outputs are zeroed first, so they are defined after calls that
// complete nothing; `text` is written only on completion and needs kMaxText + 1 bytes.
int AckParser::Feed(char c, uint16_t* number, char* kind, char* text) {
  if (number) *number = 0;
  if (kind) *kind = 0;
  if (state_ >= kFirstDigit && state_ < kComma) {
    if (c < '0' || c > '9') {
      state_ = 0;
      return 0;
    }
    digits_[state_ - kFirstDigit] = c;
    // The terminator moves along with the digits; after the fifth it sits in the last element of
    // digits_, ready for strtoul.
    digits_[state_ - kFirstDigit + 1] = 0;
    ++state_;
    return 0;
  }
  if (state_ == kComma) {
    state_ = c == ',' ? kKind : 0;
    if (state_ == 0) length_ = 0;
    return 0;
  }
  if (state_ == kKind) {
    kind_ = c;
    state_ = kText;
    length_ = 0;
    return 0;
  }
  if (state_ == kText) {
    if (c == '\n') {
      if (number) *number = static_cast<uint16_t>(std::strtoul(digits_, nullptr, 10));
      if (kind) *kind = kind_;
      text_[length_] = 0;
      if (text) std::memcpy(text, text_, length_ + 1);
      state_ = 0;
      return 1;
    }
    // With 64 characters stored, only a newline still completes the line; another character
    // discards it and the search for a prefix starts again. Carriage returns and commas are
    // skipped, so "1,23" is kept as "123".
    if (length_ == kMaxText) {
      state_ = 0;
    } else if (c != '\r' && c != ',') {
      text_[length_++] = c;
    }
    return 0;
  }
  // A star can only be the first prefix character, so it restarts the match wherever it comes:
  // "*AC*ACK#ESC" is still recognised.
  if (c == '*') {
    state_ = 1;
  } else {
    state_ = c == kPrefix[state_] ? static_cast<uint8_t>(state_ + 1) : 0;
  }
  return 0;
}

int WaitForAck(Link& link, int channel, char* text, uint32_t ms) {
  // Countdown 0 is taken over here, so a caller cannot keep its own time in that slot across this
  // call. The limit covers the whole line, not each byte.
  link.time.SetCountdown(0, ms);
  while (link.channels.WaitInput(channel, 0)) {
    uint16_t number;
    char kind;
    // The byte is dropped only after an incomplete feed, so the closing newline is still queued
    // when this returns 0. The drain before the next attention removes it.
    if (link.ack.Feed(static_cast<char>(link.channels.PeekByte(channel)), &number, &kind, text)) return 0;
    link.channels.DropByte(channel);
    if (link.time.BreakSet()) return codes::kUserBreak;
  }
  // WaitInput only tells that no input came; the break flag separates a user break from elapsed
  // time.
  return link.time.BreakSet() ? codes::kUserBreak : codes::kNoAnswer;
}

int AsciiPresence(Link& link, int channel, tagPLCLINK& r) {
  std::memset(&r.status, 0, sizeof r.status);
  return Attention(link, channel, r.station, '9', 500);
}

// Makes up to three silent tries through Attention, then up to three more whose progress is shown
// when `show` is set. A user break does not end the loop: it is displayed for two seconds and the
// next try follows.
bool AsciiConnectAttempt(Link& link, int channel, tagPLCLINK& r, bool show) {
  Tunnel(link, channel);
  if (Attention(link, channel, r.station, '1', 300) == 0) return true;
  if (show) link.dialogs.ShowProgress();
  DrainUntilQuiet(link.channels, channel, 100, 100);
  const std::string command = AttentionText('1', r.station);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (show)
      link.dialogs.ProgressStatus(platform::Format("Trying to connect PLC (Try#%d)", attempt).c_str(), nullptr, 0);
    link.channels.PutString(channel, command.c_str());
    const int result = WaitForAck(link, channel, nullptr, 300);
    if (result == 0) {
      if (show) link.dialogs.ProgressStatus("Connected...", nullptr, 0);
      link.time.WaitWithPump(200);
      return true;
    }
    const bool broken = result == codes::kUserBreak;
    if (show) link.dialogs.ProgressStatus(broken ? "*** User break ***" : "CAN'T TALK WITH PLC", nullptr, 0);
    link.time.WaitWithPump(broken ? 2000 : 200);
  }
  return false;
}

// A PLC that already answers the presence check needs no connect. Otherwise each round sends
// attention 1 as well, and from the second round on the dialog appears. A silent PLC thus gets
// three times three presence texts and three times six connect texts before kNoAnswer.
int AsciiConnect(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  for (int round = 0; round < 3; ++round) {
    if (AsciiPresence(link, channel, r) == 0) return 0;
    DrainUntilQuiet(link.channels, channel, 200, 100);
    if (AsciiConnectAttempt(link, channel, r, round > 0)) {
      AsciiPresence(link, channel, r);
      return 0;
    }
  }
  return codes::kNoAnswer;
}

// The acknowledge is optional: after Attention the text goes out twice more without waiting, and
// the result is 0 even if nothing answered.
int AsciiDisconnect(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  Attention(link, channel, r.station, 'A', 200);
  const std::string command = AttentionText('A', r.station);
  for (int i = 0; i < 2; ++i) {
    DrainUntilQuiet(link.channels, channel, 100, 100);
    link.channels.PutString(channel, command.c_str());
  }
  return 0;
}

int AsciiStop(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  if (!EnsureConnected(link, channel, r)) return codes::kNoAnswer;
  return Attention(link, channel, r.station, '4', 500);
}

int AsciiRun(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  if (!EnsureConnected(link, channel, r)) return codes::kNoAnswer;
  // Star commands carry the station without padding, "*7,R\r" for station 7.
  return StarCommand(link, channel, platform::Format("*%d,R\r", uint16_t{r.station}), 300, 500) ? 0 : codes::kNoAnswer;
}

int AsciiReadStatus(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  std::memset(&r.status, 0, sizeof r.status);
  char text[AckParser::kMaxText + 1] = {};
  if (Attention(link, channel, r.station, '7', 500, text) != 0) return codes::kNoAnswer;
  // Another letter leaves statusChar at 0 while the call still returns 0, so callers must check
  // the character too.
  if (text[0] == 'P' || text[0] == 'R' || text[0] == 'S') r.status.view.statusChar = text[0];
  return 0;
}

// Returns 0 on every path, even without a connection. A firmwareVersion of 0 is the only sign of
// failure, and r.status has been cleared by then in either case.
int AsciiReadVersion(Link& link, int channel, tagPLCLINK& r) {
  if (!EnsureConnected(link, channel, r)) return 0;
  std::memset(&r.status, 0, sizeof r.status);
  char text[AckParser::kMaxText + 1] = {};
  if (Attention(link, channel, r.station, '8', 500, text) == 0) {
    r.status.view.firmwareVersion = static_cast<uint16_t>(std::atoi(text));
  }
  return 0;
}

int AsciiAttentionE(Link& link, int channel, tagPLCLINK& r, bool wait) {
  Tunnel(link, channel);
  std::memset(&r.status, 0, sizeof r.status);
  // Without `wait` the text is sent just once and its acknowledge is not looked for.
  if (wait) return Attention(link, channel, r.station, 'E', 200);
  DrainUntilQuiet(link.channels, channel, 100, 100);
  link.channels.PutString(channel, AttentionText('E', r.station).c_str());
  return 0;
}

// Erasing needs a connected and stopped PLC, so a failure of either step is returned unchanged and
// nothing is erased. The result line may take five seconds per try, ten times the wait of a run
// command.
int AsciiErase(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  link.dialogs.ShowProgress();
  link.dialogs.ProgressStatus("Erasing", nullptr, 0);
  const int connected = AsciiConnect(link, channel, r);
  if (connected != 0) return connected;
  const int stopped = AsciiStop(link, channel, r);
  if (stopped != 0) return stopped;
  return StarCommand(link, channel, platform::Format("*%d,S\r", uint16_t{r.station}), 100, 5000) ? 0
                                                                                                 : codes::kEraseFailure;
}

int AsciiDownload(Link& link, int channel, tagPLCLINK& r, const char* imagePath) {
  Tunnel(link, channel);
  const int connected = AsciiConnect(link, channel, r);
  if (connected != 0) return connected;
  const int stopped = AsciiStop(link, channel, r);
  if (stopped != 0) return stopped;
  return DownloadImage(link, channel, imagePath, r.station, r.address, kAsciiBlockSize, true);
}

// The request is a star text but the answer is frames, so receiver state and old input are
// discarded before sending; leftovers could otherwise be taken for the answer.
int AsciiReadP(Link& link, int channel, tagPLCLINK& r) {
  link.receiver.Reset();
  link.channels.DropInput(channel);
  link.channels.SendText(channel, platform::Format("*%d,P\r", uint16_t{r.station}).c_str());
  return FrameReceiveProgramInfo(link, channel, r);
}

int AsciiReadProgramInformation(Link& link, int channel, tagPLCLINK& r) {
  Tunnel(link, channel);
  const int connected = AsciiConnect(link, channel, r);
  if (connected != 0) return connected;
  const int status = AsciiReadStatus(link, channel, r);
  if (status != 0) return status;
  // A running PLC is asked by frame, a stopped one by the P command. With another status nothing
  // is read and the result is still 0.
  if (r.status.view.statusChar == 'R') return FrameReadProgramInfo(link, channel, r);
  if (r.status.view.statusChar == 'S') return AsciiReadP(link, channel, r);
  return 0;
}

int AsciiAttentionTest(Link& link, bool show) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (show)
      link.dialogs.ProgressStatus(platform::Format("Trying to connect PLC (Try#%d)", attempt).c_str(), nullptr, 0);
    link.channels.PutString(0, "*ATN#ESC3");
    const int result = WaitForAck(link, 0, nullptr, 2000);
    // An acknowledge does not end the loop; it only skips the failure text and its two-second
    // pause.
    if (!show || (result != codes::kUserBreak && result != codes::kNoAnswer)) continue;
    link.dialogs.ProgressStatus(result == codes::kUserBreak ? "*** User break ***" : "CAN'T TALK WITH PLC", nullptr, 0);
    link.time.WaitWithPump(2000);
  }
  return 0;
}

int AsciiTestConnection(Link& link, bool show) {
  AsciiAttentionTest(link, show);
  return 1;
}

bool AsciiConnectOnce(Link& link, int channel, tagPLCLINK& r, const tagDEVICE_INFO*, bool show) {
  if (show) link.dialogs.ShowProgress();
  DrainInput(link.channels, link.receiver, channel, 100, 100, true);
  if (show) link.dialogs.ProgressStatus("Trying to connect PLC (Try#1)", nullptr, 0);
  link.channels.PutString(channel, AttentionText('1', r.station).c_str());
  const int result = WaitForAck(link, channel, nullptr, 300);
  if (!show) return result == 0;
  const bool broken = result == codes::kUserBreak;
  const char* text = result == 0 ? "Connected..." : broken ? "*** User break ***" : "CAN'T TALK WITH PLC";
  link.dialogs.ProgressStatus(text, nullptr, 0);
  link.time.WaitWithPump(broken ? 2000 : 100);
  return result == 0;
}

}  // namespace plclink
