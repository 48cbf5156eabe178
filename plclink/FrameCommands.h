// The binary command family: one request frame, one reply frame, per operation.
// Each operation sends on the given channel with the request's station, waits with
// its own pair of time-outs, checks the reply type and moves the reply's data into
// the request record (or the caller's areas). Requests use the short length form,
// so an operation whose data would pass 254 bytes is refused (kRequestTooLong) before
// anything is sent.
#pragma once

#include <cstdint>

#include "plclink/plclink.h"

namespace plclink {

class Link;

int FrameConnect(Link& link, int channel, uint16_t station);
int FrameRunStop(Link& link, int channel, uint16_t station, char letter);
int FrameErase(Link& link, int channel, uint16_t station);
// Reads the information block into `out` (at most `capacity` bytes; the rest of a
// longer reply is cut); `length` receives the bytes copied.
int FrameReadInfo(Link& link, int channel, uint16_t station, uint8_t* out, uint16_t capacity, uint16_t* length);
int FrameReadData(Link& link, int channel, tagPLCLINK& r);
int FrameReadProgramInfo(Link& link, int channel, tagPLCLINK& r);
// The reply half of the program-information read.
int FrameReceiveProgramInfo(Link& link, int channel, tagPLCLINK& r);
int FrameWriteWords(Link& link, int channel, tagPLCLINK& r);
int FrameReadWords(Link& link, int channel, tagPLCLINK& r);
int FrameLockWatchTable(Link& link, int channel, uint16_t station, bool lock);
int FrameWriteWatchTable(Link& link, int channel, tagPLCLINK& r);
int FrameWriteClock(Link& link, int channel, uint16_t station, uint32_t seconds);
int FrameReadClock(Link& link, int channel, uint16_t station, uint32_t& seconds);
int FrameWriteWeekTimer(Link& link, int channel, tagPLCLINK& r);
int FrameReadWeekTimer(Link& link, int channel, tagPLCLINK& r);
int FrameWriteFestivities(Link& link, int channel, tagPLCLINK& r);
int FrameReadFestivities(Link& link, int channel, tagPLCLINK& r);
int FrameReadIoMap(Link& link, int channel, tagPLCLINK& r);
int FrameReadCapabilities(Link& link, int channel, tagPLCLINK& r);
int FrameReadStatus(Link& link, int channel, tagPLCLINK& r);
int FrameReadCycleStatistics(Link& link, int channel, tagPLCLINK& r);
int FrameTunnelConnect(Link& link, int channel, uint16_t station, uint8_t value);
int FrameDebuggerRequest(Link& link, int channel, PLCStr& request);

// Caller's records.
inline constexpr std::size_t kWatchRecordSize = 10;
inline constexpr std::size_t kWatchRecordsPerFrame = 25;
inline constexpr std::size_t kWeekTimerWireSize = 50;
inline constexpr std::size_t kFestivityEntrySize = 132;
inline constexpr std::size_t kFestivityHeaderSize = 6;
inline constexpr std::size_t kMaxFestivities = 80;
inline constexpr std::size_t kIoMapEntrySize = 8;
inline constexpr uint16_t kMaxWriteWords = 62;

}  // namespace plclink
