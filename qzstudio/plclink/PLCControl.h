// The IDE's request layer over the controller link: every operation on the
// controller is one call of __PLC_Control with a freshly zeroed request record (or
// __PLC_ControlV2 for a debugger request), filled from the communication settings
// of the IDE configuration. The functions keep no state but the owner window and
// the device record, and run on whichever thread calls them.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/xml/ProjectInfo.h"
#include "plclink/plclink.h"
#include "qzlang/MessageCodes.h"

// The compiler version below which a stored program counts as too old.
inline constexpr uint16_t kPLCOldestCompilerVersion = 300;

// The window passed to the link by most requests (the main frame's), and the
// device record of the download; the process starter refreshes both.
void PLCControl_SetOwnerWindow(void* window);
void* PLCControl_GetOwnerWindow();
tagDEVICE_INFO& PLCControl_GetDeviceInfo();

// 'G' for UDP (port kind 3), else 'F'. With `sendAddress` 1, command 26 first hands
// the controller's IP address to the link (its result is ignored).
char PLCControl_GetDeviceLetter(int sendAddress);
uint8_t PLCControl_GetPortKind();

int PLCControl_OpenPort();
int PLCControl_ClosePort();
int PLCControl_ConnectCommand();
// Open, connect and read the run state; the first non-zero result, else 0.
int PLCControl_Connect();
int PLCControl_Disconnect();

// Command 17 into `record`; 1 when the link answered 0, else 0.
int PLCControl_ReadStatus(tagPLCLINK& record);
// 0 and the run-state character ('R' or 'S'), or kNoAnswer when the status read
// failed.
int PLCControl_ReadStatusChar(char& state);
// The same, with why a stopped program stopped (status byte 1, frames::kStop...; 0
// from a controller of the ASCII family).
int PLCControl_ReadRunState(char& state, uint8_t& stopCause);
// Command 40; `record` (16 bytes) is left all zero.
int PLCControl_ReadCapabilities(uint8_t* record);

// Compares the controller's program information block (in the byte order of the
// block kind the device record names) with the project's information file:
// kSyncComplete on a match, kSyncMismatch on a mismatch or too old a compiler,
// kSyncNoInfoFile without the file, kSyncProgramAreaEmpty, or the failing link
// result.
int PLCControl_Synchronize(ProjectInfoRecord& controller, ProjectInfoRecord& project, const char* infoFilePath);
// The open project's information file: its folder with a separator and "prjinfar.xml";
// empty with no workspace open.
kQC_String PLCControl_GetPiaFilePath();

// Reset, erase and download of the project's Intel HEX file (the link sends its
// .bin form): kDownloadComplete, or the failing result; 0 when no project is open. An end that
// went unacknowledged counts as done when the controller's program information
// block is the one of the image sent.
int PLCControl_Download();
// 1 when the controller accepted the command, else 0.
int PLCControl_Run();
int PLCControl_Stop();

// The linker map of a build and the four memory-layout words read from it.
struct PLCMapFileBlock {
  char mapPath[512] = {};
  uint32_t codeStart = 0;
  uint32_t codeEnd = 0;
  uint32_t ramStart = 0;
  uint32_t ramEnd = 0;
};

// Command 30 over `block`: 1 when the link read the map, 0 when it could not (the
// words are then as the link left them).
int PLCControl_ParseMapFile(PLCMapFileBlock& block);

// Command 41: reads `units` units of 8 bytes into `data` for the live-control
// request `request` (its first u32 is the request id). On success the reply's
// first u32 receives the id and its byte 264 the low byte of the count read.
inline constexpr int kPLCReadMemoryReplyCount = 264;
int PLCControl_ReadMemory(const uint8_t* request, uint8_t* reply, void* data, uint16_t units);

// Command 42 with the statistics kind 3; `status` is zeroed and receives the block
// only when the link answered 0. Always 1.
int PLCControl_ReadCycleStatistics(tagPLCSTATUS& status);

// The debugger request (command '+') through __PLC_ControlV2; the link's result.
int PLCControl_SendDebuggerRequest(PLCStr& request);
