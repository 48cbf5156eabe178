// plclink: the controller link. Its surface is seven C functions; __PLC_Control runs
// one numbered command described by a byte-packed request record, __PLC_ControlV2 the
// debugger request. Every command runs to completion on the caller's thread (one at
// a time: concurrent callers wait for each other) and returns 0, a result code, or
// -1 for a command the library does not know.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plclink/plclink_api.h"

// The commands of __PLC_Control, by the code the request record's `command` byte
// carries (CommandCode); a code without a command answers -1. Commands 6, 11 and 12
// do nothing. kDebuggerRequest is the command byte ('+') of __PLC_ControlV2.
enum class PlcCommand : uint8_t {
  kReset = 1,
  kOpenPort = 2,
  kClosePort = 3,
  kConnect = 4,
  kDisconnect = 5,
  kNothing6 = 6,
  kErase = 7,
  kDownload = 8,
  kRun = 9,
  kStop = 10,
  kNothing11 = 11,
  kNothing12 = 12,
  kReadDataBlock = 13,
  kCloseProgress = 14,
  kReadProgramInfo = 15,
  kAsciiDataRead = 16,
  kReadStatus = 17,
  kMakeImage = 18,
  kWriteWords = 19,
  kReconnect = 20,
  kReadWords = 21,
  kLockWatchTable = 22,
  kUnlockWatchTable = 23,
  kWriteWatchTable = 24,
  kReadVersion = 25,
  kSetAddress = 26,
  kReadInformation = 27,
  kDownloadWithHeader = 28,
  kConvertHex = 29,
  kReadMap = 30,
  kSetClock = 32,
  kReadClock = 33,
  kWriteWeekTimer = 34,
  kReadWeekTimer = 35,
  kWriteFestivities = 36,
  kReadFestivities = 37,
  kFlushQueues = 38,
  kSetCheckKind = 39,
  kReadCapabilities = 40,
  kReadIoMap = 41,
  kReadCycleStatistics = 42,
  kDebuggerRequest = 43,
};

constexpr uint8_t CommandCode(PlcCommand command) { return static_cast<uint8_t>(command); }

#pragma pack(push, 1)

// The program information block of a request (180 bytes).
struct tagPIB {
  uint32_t crc;          // written back by command 18
  uint8_t reserved0[6];  // block version and image size in the image
  uint32_t info1;
  char text1[32];
  char text2[32];
  char text3[32];
  uint16_t word1;
  uint16_t word2;
  uint16_t formatVersion;  // the IDE writes 300
  uint32_t info2;
  uint8_t reserved1[40];
  uint32_t words[4];
  uint16_t word4;
  uint16_t word5;
};

// The status block (52 bytes): the status view and the statistics view.
union tagPLCSTATUS {
  struct {
    uint8_t reserved0[8];
    char statusChar;  // 'R' running, 'S' stopped, 'P'
    uint16_t firmwareVersion;
    uint8_t reserved1[13];
    uint8_t status1;
    uint8_t status2;
    uint8_t reserved2[24];
    uint8_t status3;
    uint8_t status4;
  } view;
  struct {
    uint32_t kind;  // 2 or 3
    uint32_t parameter;
    uint8_t byte8;
    uint8_t reserved0[17];
    uint32_t value5;
    uint32_t values[4];  // values 1 to 4
    uint32_t value6;
    uint8_t reserved1[2];
  } statistics;
};

namespace plclink {

// The port kinds of a request record's portKind (and of the IDE's port settings).
inline constexpr uint8_t kPortNone = 0;
inline constexpr uint8_t kPortSerial = 1;
inline constexpr uint8_t kPortUdp = 3;
// The UDP port a controller serves its frame link on.
inline constexpr uint16_t kControllerUdpPort = 1855;

}  // namespace plclink

struct tagPLCLINK {
  uint32_t reserved0;
  uint8_t command;
  uint8_t reserved1[2];
  uint16_t station;
  uint16_t option;
  uint32_t address;
  uint8_t comPort;
  uint8_t portKind;  // 1 serial port, 3 UDP
  uint32_t baudRate;
  uint8_t reserved2[5];
  uint32_t ipAddress;  // most significant byte = first number of the dotted text
  uint16_t udpPort;    // command 26: the controller's UDP port; 0 its own, 1855
  uint8_t reserved3[6];
  char filePath[512];  // the file commands' file; command 2: the serial device (empty: comPort's)
  char secondPath[512];
  char device;  // 'D', 'E', 'F' or 'G'
  uint8_t area;
  void* buffer;
  void* buffer2;
  uint16_t reserved4;
  uint16_t bufferSize;
  int16_t dataLength;
  uint16_t wordAddress;
  int16_t count;
  uint32_t memAddress;
  uint32_t result32;
  tagPLCSTATUS status;
  tagPIB pib;
  uint8_t reserved5[76];
  uint32_t readTag;
  char mapPath[512];
  uint32_t codeStart;
  uint32_t codeEnd;
  uint32_t ramStart;
  uint32_t ramEnd;
};

#pragma pack(pop)

static_assert(sizeof(tagPIB) == 180);
static_assert(sizeof(tagPLCSTATUS) == 52);
static_assert(sizeof(tagPLCLINK) == 1922 + 2 * sizeof(void*));
static_assert(offsetof(tagPLCLINK, status) == 1082 + 2 * sizeof(void*));

// The device information of command 18 (only its last three fields are read).
struct tagDEVICE_INFO {
  char hexPath[512];
  char patchFlag;        // 'Y': write the PIB into the image
  char patchKind[5];     // decimal 1, 2 or 3
  char patchOffset[17];  // decimal byte position of the block
};

// A byte buffer of the debugger request: data, capacity and used length.
struct PLCStrBytes {
  uint8_t* data;
  uint16_t capacity;
  int16_t length;
};

// The request object of __PLC_ControlV2.
struct PLCStr {
  char command;  // CommandCode(PlcCommand::kDebuggerRequest), '+'
  uint8_t reserved0;
  uint16_t reserved1;
  uint16_t station;
  char device;
  uint8_t reserved2;
  PLCStrBytes request;
  PLCStrBytes reply;
  uint32_t reserved3;
  uint32_t reserved4;
};

extern "C" {

PLCLINK_API int __PLC_Control(tagPLCLINK* request, tagDEVICE_INFO* device, void* owner);
PLCLINK_API int __PLC_ControlV2(PLCStr* request);
PLCLINK_API int __PLC_Control_IsPortOpen(unsigned char kind, unsigned char second);
PLCLINK_API int __PLC_Control_IsConnected();
PLCLINK_API int __PLC_Control_ThereAreOpenDialogs();
PLCLINK_API int __PLC_IsStreamingOut();
PLCLINK_API int __PLC_SetBreak(int value);
}
