// Operations of the link that no command, export or worker reaches and that only
// answer a constant. They keep the link's set of operations whole; none of them is
// to grow behaviour of its own.
#pragma once

#include "plclink/plclink.h"

namespace plclink {

// The three per-letter operations that no command code leads to (two between
// disconnect and run, one between stop and erase): every letter's member does
// nothing, so one operation stands for all three.
inline int EmptyLetterOperation(const tagPLCLINK&, const tagDEVICE_INFO*) { return 0; }

inline int ReachabilityStub() { return 1; }
inline int CharQueueStubTrue() { return 1; }
inline int CharQueueStubFalse() { return 0; }
inline int UdpWorkerStub() { return 1; }
inline int AsciiFamilyStub() { return 1; }
inline int ChannelStub() { return 1; }
inline int SocketRecordStub() { return 0; }
inline int TcpServerStub() { return 0; }
inline int Crc16TableStub(int, int, int) { return 0; }

}  // namespace plclink
