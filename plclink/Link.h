// The link state of one controller link: its time base, channels, UDP workers,
// frame receiver, dialogs and command-13 retry machine, and the small state the
// commands keep between calls. The library holds one for the process, made at load
// and torn down (workers joined) at unload; tests make their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "plclink/AsciiCommands.h"
#include "plclink/Channels.h"
#include "plclink/FrameReceiver.h"
#include "plclink/LinkUi.h"
#include "plclink/ModbusMaster.h"
#include "plclink/RetryMachine.h"
#include "plclink/TimeBase.h"
#include "plclink/UdpWorkers.h"
#include "plclink/plclink.h"

namespace plclink {

class Link {
 public:
  Link();
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // The state of a freshly loaded library.
  void Reset();
  // The channel of a device letter: 'D' and 'F' 0, 'E' 1, 'G' 2; -1 for others.
  static int ChannelOf(char device);

  TimeBase time;
  Channels channels;
  UdpWorkers udp;
  FrameReceiver receiver;
  LinkDialogs dialogs;
  RetryMachine retry;
  AckParser ack;
  ModbusMaster modbus{channels};

  tagPLCLINK portRecord{};
  // Read by the port queries of other threads.
  std::atomic<uint8_t> portState{kPortNone};
  uint32_t tunnelBaud = 0;
  uint16_t station = 0;
  bool connected = false;
  // Frames dropped by the reply waits for a wrong check.
  uint32_t rejectedFrames = 0;

  char CheckKind() const { return receiver.CheckKind(); }
  void SetCheckKind(char kind) { receiver.SetCheckKind(kind); }
};

}  // namespace plclink
