// What the online control needs of the IDE's request layer (the PLCControl_
// functions over the controller link): the device letter, port kind and station of
// the communication settings, one link request, and the compound operations the
// live-control requests carry out. The program installs its layer once; until then
// every request fails with codes::kNoAnswer.
//
// TrackCommunicationErrors keeps the communication flags of the PLC status record
// from the result of every link request the online control makes itself.
#pragma once

#include <cstdint>

#include "commons/xml/ProjectInfo.h"
#include "plclink/plclink.h"

class PlcRequestLayer {
 public:
  virtual ~PlcRequestLayer() = default;

  // 'G' for UDP, 'F' otherwise; with `sendAddress` the controller address goes out first.
  virtual char GetDeviceLetter(int sendAddress) = 0;
  virtual uint8_t GetPortKind() = 0;
  virtual uint16_t GetStation() = 0;
  // One link request (__PLC_Control).
  virtual int Control(tagPLCLINK& request, tagDEVICE_INFO* device, void* owner) = 0;
  // The debugger request (__PLC_ControlV2 with command '+').
  virtual int SendDebuggerRequest(PLCStr& request) = 0;

  // Open, connect, read the status: the first non-zero result, else 0.
  virtual int Connect() = 0;
  virtual int Disconnect() = 0;
  // 0 with the run-state character and why a stopped program stopped (status byte 1:
  // frames::kStopWatchdog, else kStopNoCause), or codes::kNoAnswer.
  virtual int ReadStatus(char& state, uint8_t& stopCause) = 0;
  // Zeroes the block, then fills it from command 42 when that succeeds. 1.
  virtual int ReadCycleStatistics(tagPLCSTATUS& status) = 0;
  // Compares the controller's program with the project's information file:
  // codes::kSyncComplete, kSyncNoInfoFile, kSyncMismatch, kSyncProgramAreaEmpty or a
  // link result; the records are filled on kSyncComplete (and when the
  // check words match but the compiler was too old).
  virtual int Synchronize(ProjectInfoRecord& controller, ProjectInfoRecord& project) = 0;
  // codes::kDownloadComplete on success, else the link result.
  virtual int Download() = 0;
  // 1 when the controller accepted the command, else 0.
  virtual int Run() = 0;
  virtual int Stop() = 0;
  // Command 41 for `units` units of 8 bytes into `data`: the link result; on
  // success the reply's first word gets the request id and its byte 264 the count.
  virtual int ReadMemory(const uint8_t* request, uint8_t* reply, uint8_t* data, uint16_t units) = 0;
};

// Installs the program's layer (null: none); answers the one before.
PlcRequestLayer* SetPlcRequestLayer(PlcRequestLayer* layer);
// The installed layer, or one that fails every request.
PlcRequestLayer& GetPlcRequestLayer();

// A zeroed request with the command, the device letter (address sent first), the
// port kind and the station.
tagPLCLINK MakePlcRequest(uint8_t command);

// Writes the trace line for a failed request and moves communication-ok into
// communication-ok-before; communication-ok becomes 1 for result 0, else 0.
void TrackCommunicationErrors(int result, const char* source, int line);
