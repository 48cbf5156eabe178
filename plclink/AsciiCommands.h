// The ASCII command family of the devices 'D' (serial, channel 0) and 'E' (UDP
// character stream through a serial gateway, channel 1): attention commands
// answered by an acknowledge line, star commands answered by a result line. Data
// transfers of these devices use frames on the same channel.
#pragma once

#include <cstdint>

#include "plclink/plclink.h"

namespace plclink {

class Channels;
class Link;

// The acknowledge line "*ACK#ESC" nnnnn "," kind text "\n", one character at a time.
class AckParser {
 public:
  static constexpr std::size_t kMaxText = 64;

  void Reset();
  // 1 when `c` completed a line: `number`, `kind` and (when not null) `text` are
  // filled; both are 0 on every other call.
  int Feed(char c, uint16_t* number, char* kind, char* text);

 private:
  uint8_t state_ = 0;
  char digits_[6] = {};
  char text_[kMaxText + 1] = {};
  std::size_t length_ = 0;
  char kind_ = 0;
};

// 0 on a complete acknowledge line, kUserBreak on a user break, kNoAnswer when `ms` pass.
int WaitForAck(Link& link, int channel, char* text, uint32_t ms);

int AsciiConnect(Link& link, int channel, tagPLCLINK& r);
bool AsciiConnectAttempt(Link& link, int channel, tagPLCLINK& r, bool show);
int AsciiPresence(Link& link, int channel, tagPLCLINK& r);
int AsciiDisconnect(Link& link, int channel, tagPLCLINK& r);
int AsciiRun(Link& link, int channel, tagPLCLINK& r);
int AsciiStop(Link& link, int channel, tagPLCLINK& r);
int AsciiReadStatus(Link& link, int channel, tagPLCLINK& r);
int AsciiReadVersion(Link& link, int channel, tagPLCLINK& r);
int AsciiAttentionE(Link& link, int channel, tagPLCLINK& r, bool wait);
int AsciiErase(Link& link, int channel, tagPLCLINK& r);
int AsciiDownload(Link& link, int channel, tagPLCLINK& r, const char* imagePath);
int AsciiReadP(Link& link, int channel, tagPLCLINK& r);
// Command 15 for 'D' and 'E'.
int AsciiReadProgramInformation(Link& link, int channel, tagPLCLINK& r);

// Three tries of attention 3 without a station number on channel 0, always all
// three; the texts show only in a progress dialog already open. Always 0.
int AsciiAttentionTest(Link& link, bool show);
// Runs the attention-3 test; 1 whatever happened.
int AsciiTestConnection(Link& link, bool show);
// One try of attention 1 after draining the input, without the gateway's serial
// parameters; true when acknowledged. The device information is not read.
bool AsciiConnectOnce(Link& link, int channel, tagPLCLINK& r, const tagDEVICE_INFO* info, bool show);

}  // namespace plclink
