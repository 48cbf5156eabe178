// The frames between the controller link and a controller, named once for both
// sides (the link in plclink, the simulated controller in plcsim): the start byte,
// the escape of the long length and every frame type. A reply has the type of its
// request unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frames {

inline constexpr uint8_t kStart = 0xF7;
inline constexpr uint8_t kLongLength = 0xFF;  // in the length byte: a 16-bit length follows
inline constexpr std::size_t kMaxShortData = 254;

// The binary command family.
inline constexpr uint8_t kConnect = 0xD0;
inline constexpr uint8_t kRunStop = 0xD1;
inline constexpr uint8_t kErase = 0xCD;
inline constexpr uint8_t kStartDownload = 0xCC;  // answered by kReady
inline constexpr uint8_t kReadInfo = 0xCA;
inline constexpr uint8_t kReadData = 0xB1;
inline constexpr uint8_t kProgramInfo = 0xA9;
inline constexpr uint8_t kWriteWords = 0xC5;
inline constexpr uint8_t kReadWords = 0xC6;
inline constexpr uint8_t kLockWatchTable = 0xB2;    // answered by kAccepted
inline constexpr uint8_t kUnlockWatchTable = 0xB3;  // answered by kAccepted
inline constexpr uint8_t kWriteWatchTable = 0xB4;   // answered by kAccepted, one frame a slice
inline constexpr uint8_t kWriteClock = 0xB8;
inline constexpr uint8_t kReadClock = 0xB9;
inline constexpr uint8_t kWriteTimers = 0xBA;  // a week timer ('C') or the festivities ('E', 'F')
inline constexpr uint8_t kReadTimers = 0xBB;   // a week timer ('C'), the festivities ('F'), the I/O map ('O')
inline constexpr uint8_t kCapabilities = 0xDF;
inline constexpr uint8_t kStatus = 0xE0;  // the run state ('R', 'S'), then status bytes 1 to 4
inline constexpr uint8_t kCycleStatistics = 0xE1;
inline constexpr uint8_t kTunnelConnect = 0xEC;
inline constexpr uint8_t kDebugger = 0xF4;

// Status byte 1 of a stopped controller: why its program stopped.
inline constexpr uint8_t kStopNoCause = 0;     // none told: a command stopped it, or it never ran
inline constexpr uint8_t kStopWatchdog = 'W';  // a cycle did not end within the cycle watchdog's limit

// The download, after kStartDownload (or the ASCII family's prologue).
inline constexpr uint8_t kReady = 0xA0;
inline constexpr uint8_t kBlock = 0xA1;     // carries its block number outside its length
inline constexpr uint8_t kAccepted = 0xA2;  // a block number follows the station
inline constexpr uint8_t kRefused = 0xA3;   // a block number, or the type of a request refused
inline constexpr uint8_t kDownloadError = 0xA4;
inline constexpr uint8_t kEnd = 0xA5;
inline constexpr uint8_t kEndAccepted = 0xA6;

}  // namespace frames
