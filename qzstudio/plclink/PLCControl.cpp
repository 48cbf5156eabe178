/*
 * Fills command records for the controller link and sends them through __PLC_Control or
 * __PLC_ControlV2, offering the IDE calls for connecting, synchronising, downloading, running and
 * reading memory. Request builds a record and Send passes it on; building an addressed record
 * already sends a set-address record, by way of PLCControl_GetDeviceLetter. Settings are read from
 * the configuration for each record, while the owner window and the device record are shared by
 * all calls. Result conventions differ: some functions return 0 for success, others 1, so check
 * each before testing its result.
 */
#include "qzstudio/plclink/PLCControl.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/SessionController.h"

namespace {

constexpr int kDisconnectPauseMs = 200;
constexpr int kProgramInfoSize = 256;
constexpr uint32_t kStatisticsKind = 3;

// Set by the build and the process starter, read by every thread that sends.
std::atomic<void*> g_owner{nullptr};
// Passed to the download and handed out by reference; its fields later decide the byte order in a
// synchronisation and where ControllerHoldsImage looks in the image.
tagDEVICE_INFO g_device{};

const CommSection& Comm() { return GetIDEConfiguration().comm; }

// A zeroed record with the command, and with the device letter and station unless
// `bare` (a record that carries the command byte only).
tagPLCLINK Request(PlcCommand command, bool bare = false) {
  // Zeroing matters beyond unused fields: the strncpy calls below copy at most size - 1 characters
  // and rely on the last byte being 0 already.
  tagPLCLINK r;
  std::memset(&r, 0, sizeof r);
  r.command = CommandCode(command);
  if (bare) return r;
  r.device = PLCControl_GetDeviceLetter(1);
  r.station = Comm().stationAddress;
  return r;
}

int Send(tagPLCLINK& r, bool withOwner = true, tagDEVICE_INFO* device = nullptr) {
  return __PLC_Control(&r, device, withOwner ? g_owner.load() : nullptr);
}

// Sends a record that carries only its command byte; the result is not wanted.
void SendBare(PlcCommand command) {
  tagPLCLINK r = Request(command, true);
  Send(r);
}

// Reset, then a command with the port kind; its result.
int ResetThen(PlcCommand command) {
  // The reset's result is dropped and the command goes out regardless. For kRun the order sent is
  // kReset, kSetAddress, kRun, as Request sends the address in between.
  SendBare(PlcCommand::kReset);
  tagPLCLINK r = Request(command);
  r.portKind = PLCControl_GetPortKind();
  return Send(r);
}

void Info(const char* text) { CompilerMessagePushInfo(text); }

// The byte order of the controller's program information block: big-endian for the
// block kind 1 the download's device record names, else little-endian.
char BlockByteOrder() { return std::strncmp(g_device.patchKind, "1", sizeof g_device.patchKind) == 0 ? 'B' : 'L'; }

// The project's Intel HEX file: <folder>/Out/<title>.hex; empty without a project.
kQC_String DownloadPath() {
  const WorkspaceState& ws = GetWorkspaceState();
  kQC_String path;
  // The empty path is how PLCControl_Download learns that there is nothing to send.
  if (ws.GetProjectFile().GetStrLength() == 0 || ws.GetProjectFolder().GetStrLength() == 0) return path;
  path = PathUtility::WithTrailingBackslash(ws.GetProjectFolder());
  path += "Out/";
  path += PathUtility::GetTitle(ws.GetProjectFile());
  path += ".hex";
  return path;
}

// Command 15: the controller's program information block.
int ReadProgramInfo(uint8_t (&block)[kProgramInfoSize]) {
  // Taking the array by reference fixes its size at compile time, so bufferSize cannot disagree
  // with the caller's block.
  tagPLCLINK r = Request(PlcCommand::kReadProgramInfo);
  r.portKind = PLCControl_GetPortKind();
  r.buffer = block;
  r.bufferSize = kProgramInfoSize;
  return Send(r);
}

// The program information block the controller holds (command 15) equals the one of
// the image the download sent: the .bin beside `hexPath`, at the device record's
// offset. A download whose end went unacknowledged may have been committed.
bool ControllerHoldsImage(const kQC_String& hexPath) {
  uint32_t at = 0;
  const char* offset = g_device.patchOffset;
  // The field may be filled to its end without a terminator, hence strnlen.
  const char* end = offset + strnlen(offset, sizeof g_device.patchOffset);
  const auto parsed = std::from_chars(offset, end, at);
  // The whole text must be a decimal number: "128" gives offset 128, while "", "-1" and "128x"
  // make the answer false, so the download keeps its error.
  if (g_device.patchFlag != 'Y' || offset == end || parsed.ec != std::errc() || parsed.ptr != end) return false;
  kQC_String binPath = hexPath;
  PathUtility::ChangeExtension(binPath, "bin");
  uint8_t sent[sizeof(tagPIB)];
  platform::File image;
  if (!image.Open(binPath.GetSafeString(), platform::FileAccess::Read, platform::FileCreation::OpenExisting) ||
      image.Seek(at, platform::SeekOrigin::Begin) != at ||
      image.Read(sent, sizeof sent) != static_cast<int64_t>(sizeof sent)) {
    return false;
  }
  uint8_t held[kProgramInfoSize] = {};
  // Only the first sizeof(tagPIB) bytes are compared, so that type must not outgrow the 256 bytes
  // of `held`.
  return ReadProgramInfo(held) == 0 && std::memcmp(held, sent, sizeof sent) == 0;
}

// Steps 6 and 7 of the synchronisation: the controller's block against the file.
int CompareProgramInfo(const ProjectInfoRecord& decoded, ProjectInfoRecord& controller, ProjectInfoRecord& project,
                       const char* infoFilePath) {
  // Returns before the file is opened; both output records stay as the caller passed them.
  if (decoded.programMarker == 0 || decoded.programMarker == 0xFFFFFFFFu) {
    Info("Syncronization: User program area is empty\n");
    return codes::kSyncProgramAreaEmpty;
  }
  int result = codes::kConnectOk;
  ProjectInfoRecord fromFile;
  if (ProjectInfo::Load(infoFilePath, fromFile) == 0) {
    Info("No PIB info file\n");
    result = codes::kSyncNoInfoFile;
  } else if (fromFile.crc == decoded.crc) {
    // The output records are filled on a CRC match only.
    result = codes::kSyncComplete;
    controller = decoded;
    project = fromFile;
  } else {
    result = codes::kSyncMismatch;
    Info("Syncronization: CRC match error\n");
  }
  // Checked last so that it overrides the results above: a matching CRC from too old a compiler
  // still ends as kSyncMismatch, with both records filled.
  if (decoded.compilerVersion < kPLCOldestCompilerVersion) {
    result = codes::kSyncMismatch;
    Info("Syncronization: User program inside the PLC was compiled with a too old version of the software\n");
  }
  return result;
}

}  // namespace

// The pointer is stored and passed along with sends; it is neither dereferenced nor freed here.
void PLCControl_SetOwnerWindow(void* window) { g_owner = window; }
void* PLCControl_GetOwnerWindow() { return g_owner.load(); }
tagDEVICE_INFO& PLCControl_GetDeviceInfo() { return g_device; }

uint8_t PLCControl_GetPortKind() { return GetLinkTarget(Comm()).portType; }

char PLCControl_GetDeviceLetter(int sendAddress) {
  // With 1 the link target is sent first; with another value the function just returns the letter,
  // 'G' for UDP and 'F' otherwise.
  if (sendAddress == 1) {
    const LinkTarget target = GetLinkTarget(Comm());
    // Must stay bare: a full Request calls this function with 1 again and would recurse without
    // end.
    tagPLCLINK r = Request(PlcCommand::kSetAddress, true);
    r.ipAddress = target.address;
    r.udpPort = target.port;
    r.station = Comm().stationAddress;
    Send(r, false);
  }
  return PLCControl_GetPortKind() == plclink::kPortUdp ? 'G' : 'F';
}

int PLCControl_OpenPort() {
  SendBare(PlcCommand::kReset);
  tagPLCLINK r = Request(PlcCommand::kOpenPort);
  r.comPort = Comm().serialPort;
  r.portKind = PLCControl_GetPortKind();
  r.baudRate = Comm().serialBaudRate;
  std::strncpy(r.filePath, Comm().serialDevice.GetSafeString(), sizeof r.filePath - 1);
  // Over UDP the tunnel's own rate replaces the serial one unless the setting says to share it:
  // with serial 9600 and tunnel 19200, a setting of 0 sends 19200 and 1 sends 9600.
  if (r.portKind == plclink::kPortUdp && Comm().tunnelUsesSerialBaudRate == 0) r.baudRate = Comm().tunnelBaudRate;
  r.reserved2[0] = 1;
  return Send(r);
}

int PLCControl_ClosePort() {
  tagPLCLINK r = Request(PlcCommand::kClosePort);
  r.portKind = PLCControl_GetPortKind();
  return Send(r);
}

int PLCControl_ConnectCommand() {
  tagPLCLINK r = Request(PlcCommand::kConnect);
  r.baudRate = Comm().serialBaudRate;
  return Send(r);
}

// Each step runs only if the one before returned 0. The closing status read checks that the
// controller answers; its state character is dropped. A failure after the open does not close the
// port here.
int PLCControl_Connect() {
  int result = PLCControl_OpenPort();
  if (result == 0) result = PLCControl_ConnectCommand();
  char state = 0;
  if (result == 0) result = PLCControl_ReadStatusChar(state);
  return result;
}

int PLCControl_Disconnect() {
  // The result is ignored so that the port is closed even if the controller does not answer; the
  // caller gets the result of the close, after the pause.
  ResetThen(PlcCommand::kDisconnect);
  std::this_thread::sleep_for(std::chrono::milliseconds(kDisconnectPauseMs));
  return PLCControl_ClosePort();
}

// Turns the link's convention round: 1 means the status was read, 0 that it was not.
int PLCControl_ReadStatus(tagPLCLINK& record) {
  record = Request(PlcCommand::kReadStatus);
  return Send(record) == 0 ? 1 : 0;
}

int PLCControl_ReadRunState(char& state, uint8_t& stopCause) {
  state = 0;
  stopCause = 0;
  tagPLCLINK r;
  // The link's own error code is lost here; whatever went wrong, the caller sees kNoAnswer with
  // both outputs 0.
  if (PLCControl_ReadStatus(r) == 0) return codes::kNoAnswer;
  state = r.status.view.statusChar;
  stopCause = r.status.view.status1;
  return 0;
}

int PLCControl_ReadStatusChar(char& state) {
  uint8_t stopCause = 0;
  return PLCControl_ReadRunState(state, stopCause);
}

int PLCControl_ReadCapabilities(uint8_t* record) {
  tagPLCLINK r = Request(PlcCommand::kReadCapabilities);
  const int result = Send(r, false);
  if (record != nullptr) std::memset(record, 0, 16);
  return result;
}

int PLCControl_Synchronize(ProjectInfoRecord& controller, ProjectInfoRecord& project, const char* infoFilePath) {
  // Cleared first, so an early return or a mismatch cannot leave data from a previous run in them.
  controller = ProjectInfoRecord{};
  project = ProjectInfoRecord{};

  Info("Retrieving f/w version ...\n");
  tagPLCLINK version = Request(PlcCommand::kReadVersion);
  version.portKind = PLCControl_GetPortKind();
  int result = Send(version, false);
  if (result != 0) return result;
  const uint16_t firmware = version.status.view.firmwareVersion;
  GetWorkspaceState().SetFirmwareVersion(firmware);
  Info(platform::Format("f/w version is %d\n", firmware).c_str());

  Info("Querying PLC capabililties\n");
  uint8_t capabilities[16];
  result = PLCControl_ReadCapabilities(capabilities);
  if (result != 0) return result;

  Info("Getting PIB data ...\n");
  uint8_t block[kProgramInfoSize] = {};
  // Unlike the two requests above, a failure here does not end the synchronisation: the block is
  // zeroed again, so no partial answer is decoded, and the comparison goes on.
  if (ReadProgramInfo(block) != 0) {
    Info("No PIB data from PLC\n");
    std::memset(block, 0, sizeof block);
  }

  Info("Loading PIA data ...\n");
  ProjectInfoRecord decoded;
  ProjectInfo::Decode(decoded, block, 0, BlockByteOrder());
  result = CompareProgramInfo(decoded, controller, project, infoFilePath);
  if (result == codes::kSyncComplete) Info("Ok, loaded program matches PLC content\n");

  char state = 0;
  // Refreshes the shown run state if it can be read; a failure leaves the old one and does not
  // alter the result.
  if (PLCControl_ReadStatusChar(state) == 0) GetPLCStatus().runState = state;
  return result;
}

kQC_String PLCControl_GetPiaFilePath() {
  const std::string folder = GetWorkspaceState().GetOpenFolder();
  // The name is appended directly, so the folder text must bring its own trailing separator.
  return folder.empty() ? kQC_String() : kQC_String((folder + "prjinfar.xml").c_str());
}

int PLCControl_Download() {
  const kQC_String path = DownloadPath();
  if (path.GetStrLength() == 0) {
    RaiseError(1, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  // The erase has to succeed before the image is sent; otherwise its error code is the result.
  int result = ResetThen(PlcCommand::kErase);
  if (result == 0) {
    tagPLCLINK r = Request(PlcCommand::kDownload);
    r.portKind = PLCControl_GetPortKind();
    r.address = 0;
    std::strncpy(r.filePath, path.GetSafeString(), sizeof r.filePath - 1);
    result = Send(r, true, &g_device);
  }
  // Only a missing end acknowledgement is given a second look: if the block read back equals the
  // one in the image, the download counts as done.
  if (result == codes::kDownloadNoEndAck && ControllerHoldsImage(path)) result = 0;
  return result == 0 ? codes::kDownloadComplete : result;
}

int PLCControl_Run() { return ResetThen(PlcCommand::kRun) == 0 ? 1 : 0; }

int PLCControl_Stop() { return ResetThen(PlcCommand::kStop) == 0 ? 1 : 0; }

int PLCControl_ParseMapFile(PLCMapFileBlock& block) {
  tagPLCLINK r = Request(PlcCommand::kReadMap);
  std::memcpy(r.mapPath, block.mapPath, sizeof r.mapPath);
  // The copy takes the full field, so the path is cut to fit and terminated here.
  r.mapPath[sizeof r.mapPath - 1] = 0;
  r.codeStart = block.codeStart;
  r.codeEnd = block.codeEnd;
  r.ramStart = block.ramStart;
  r.ramEnd = block.ramEnd;
  const int result = Send(r);
  // The ranges go both ways, and are written back even when the call fails.
  block.codeStart = r.codeStart;
  block.codeEnd = r.codeEnd;
  block.ramStart = r.ramStart;
  block.ramEnd = r.ramEnd;
  return result == 0 ? 1 : 0;
}

int PLCControl_ReadMemory(const uint8_t* request, uint8_t* reply, void* data, uint16_t units) {
  uint32_t id = 0;
  // memcpy because the request is a byte pointer that need not be aligned for a 32-bit read.
  std::memcpy(&id, request, sizeof id);
  tagPLCLINK r = Request(PlcCommand::kReadIoMap);
  r.memAddress = id;
  r.buffer = data;
  // Eight bytes per unit: 10 units ask for 80 bytes, which `data` must have room for. The size has
  // 16 bits, so units must stay at or below 8191 (65528 bytes); 8192 would wrap to 0.
  r.bufferSize = static_cast<uint16_t>(units * 8);
  const int result = Send(r);
  if (result != 0) return result;
  std::memcpy(reply, &id, sizeof id);
  // One byte of the count is kept, so the reply can express 255 at most. On failure the reply is
  // left untouched.
  reply[kPLCReadMemoryReplyCount] = static_cast<uint8_t>(r.count & 0xFF);
  return result;
}

int PLCControl_ReadCycleStatistics(tagPLCSTATUS& status) {
  std::memset(&status, 0, sizeof status);
  tagPLCLINK r = Request(PlcCommand::kReadCycleStatistics);
  r.comPort = Comm().serialPort;
  r.portKind = PLCControl_GetPortKind();
  r.status.statistics.kind = kStatisticsKind;
  r.status.statistics.parameter = 0;
  // The function returns 1 either way; after a failed send the caller finds the zeroed record.
  if (Send(r) == 0) std::memcpy(&status, &r.status, sizeof status);
  return 1;
}

int PLCControl_SendDebuggerRequest(PLCStr& request) {
  request.command = CommandCode(PlcCommand::kDebuggerRequest);
  request.station = Comm().stationAddress;
  // Fetching the letter also sends the set-address record, so the target is set before the request
  // goes out. Fields other than these three are left as the caller filled them.
  request.device = PLCControl_GetDeviceLetter(1);
  // The cast keeps the low 16 bits, so a result of -1 would come back as 65535.
  return static_cast<uint16_t>(__PLC_ControlV2(&request));
}
