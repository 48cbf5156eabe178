/*
 * Turns the operations of the online control into request records for the controller link, and
 * sets up the simulated controller that answers them. PlcsimConnection opens a UDP port or a
 * pseudo-terminal, points the link at it, starts the server and installs the layer; a test then
 * calls Connect before the other operations. The link reports success as 0, but several methods
 * translate that into result codes of their own, so each result must be read by its method's rule.
 */
#include "qzstudio/watches/tests/LinkRequestLayer.h"

#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/SerialPort.h"
#include "plclink/LinkSettings.h"
#include "plclink/UdpWorkers.h"
#include "testsupport/WholeFile.h"

namespace {
// Ties two places together: the pseudo-terminal is registered under this port number, and Connect
// opens the same number.
constexpr uint8_t kSerialPort = 7;
constexpr uint32_t kProgramArea = 0x50000;
}  // namespace

// For 'G' a nonzero argument also hands the loopback address and the station to the link, as
// SendDebuggerRequest needs before its request; 'F' has no address to set.
char LinkRequestLayer::GetDeviceLetter(int sendAddress) {
  if (sendAddress && device_ == 'G') {
    tagPLCLINK address{};
    address.command = 26;
    address.ipAddress = 0x7F000001;
    address.station = GetStation();
    __PLC_Control(&address, nullptr, nullptr);
  }
  return device_;
}

int LinkRequestLayer::Control(tagPLCLINK& request, tagDEVICE_INFO* device, void* owner) {
  return __PLC_Control(&request, device, owner);
}

int LinkRequestLayer::SendDebuggerRequest(PLCStr& request) {
  request.command = '+';
  request.station = GetStation();
  request.device = GetDeviceLetter(1);
  return __PLC_ControlV2(&request);
}

int LinkRequestLayer::Send(uint8_t command) {
  tagPLCLINK request = MakePlcRequest(command);
  return Control(request, nullptr, nullptr);
}

// The first result is ignored; from the open request on, the first failure ends the sequence and
// is returned. The closing status read shows that the controller really answers, and its character
// is dropped.
int LinkRequestLayer::Connect() {
  Send(1);
  tagPLCLINK open = MakePlcRequest(2);
  open.comPort = kSerialPort;
  open.baudRate = device_ == 'G' ? 19200 : 115200;
  open.reserved2[0] = 1;
  int result = Control(open, nullptr, nullptr);
  if (result == 0) result = Send(4);
  char state = 0;
  if (result == 0) result = ReadStatusChar(state);
  return result;
}

// Earlier failures are ignored so that the last request is sent in any case; only its result
// counts.
int LinkRequestLayer::Disconnect() {
  Send(1);
  Send(5);
  return Send(3);
}

// Any link error becomes kCantTalk, and state is then left as it was.
int LinkRequestLayer::ReadStatusChar(char& state) {
  tagPLCLINK request = MakePlcRequest(17);
  if (Control(request, nullptr, nullptr) != 0) return kCantTalk;
  state = request.status.view.statusChar;
  return 0;
}

// Returns 1 even when the request fails; the caller then sees a status of zeros.
int LinkRequestLayer::ReadCycleStatistics(tagPLCSTATUS& status) {
  std::memset(&status, 0, sizeof status);
  tagPLCLINK request = MakePlcRequest(42);
  request.comPort = kSerialPort;
  request.status.statistics.kind = 3;
  if (Control(request, nullptr, nullptr) == 0) status = request.status;
  return 1;
}

// Both buffers must hold 256 bytes and are cleared first. Bytes 6 to 9 of the block decide: all
// zeros or all ones give 3105 and leave the buffers clear, anything else is copied and gives 3104.
// A link error is returned unchanged.
int LinkRequestLayer::Synchronize(uint8_t* controllerInfo, uint8_t* projectInfo, const char*) {
  std::memset(controllerInfo, 0, 256);
  std::memset(projectInfo, 0, 256);
  uint8_t pib[256] = {};
  tagPLCLINK request = MakePlcRequest(15);
  request.buffer = pib;
  request.bufferSize = sizeof pib;
  const int result = Control(request, nullptr, nullptr);
  if (result != 0) return result;
  uint32_t present = 0;
  std::memcpy(&present, pib + 6, 4);
  if (present == 0 || present == 0xFFFFFFFF) return 3105;
  std::memcpy(controllerInfo, pib, sizeof pib);
  return 3104;
}

int LinkRequestLayer::Download() {
  Send(1);
  int result = Send(7);
  if (result == 0) {
    tagPLCLINK request = MakePlcRequest(8);
    std::snprintf(request.filePath, sizeof request.filePath, "%s", hexPath_.c_str());
    request.address = kProgramArea;  // plcsim loads the image where the frame says
    tagDEVICE_INFO device{};
    result = Control(request, &device, nullptr);
  }
  // Success, 0 from the link, is reported as 3040; a failure keeps the link's own code.
  return result == 0 ? 3040 : result;
}

// The sense is reversed against the link: 1 is success and 0 failure, as in Stop.
int LinkRequestLayer::Run() {
  Send(1);
  return Send(9) == 0 ? 1 : 0;
}

int LinkRequestLayer::Stop() {
  Send(1);
  return Send(10) == 0 ? 1 : 0;
}

int LinkRequestLayer::ReadMemory(const uint8_t* request, uint8_t* reply, uint8_t* data, uint16_t units) {
  tagPLCLINK r = MakePlcRequest(41);
  std::memcpy(&r.memAddress, request, 4);
  r.buffer = data;
  // A unit is 8 bytes, so 3 units ask for 24; units must stay below 8192 for the size to fit 16
  // bits.
  r.bufferSize = static_cast<uint16_t>(units * 8);
  const int result = Control(r, nullptr, nullptr);
  if (result == 0) {
    std::memcpy(reply, request, 4);
    // The reply must have at least 265 bytes; it is written only on success.
    reply[264] = static_cast<uint8_t>(r.count);
  }
  return result;
}

std::string PrepareDownloadImage(const std::string& folder, const std::string& source) {
  // The folder must end with a separator, since the name is simply appended.
  const std::string hex = folder + "prog.hex";
  qztest::WriteWholeFile(hex, qztest::ReadWholeFile(source));
  tagPLCLINK image = MakePlcRequest(18);
  std::snprintf(image.filePath, sizeof image.filePath, "%s", hex.c_str());
  tagDEVICE_INFO info{};
  info.patchFlag = 'Y';
  std::strcpy(info.patchKind, "3");
  std::strcpy(info.patchOffset, "8");
  __PLC_Control(&image, &info, nullptr);
  return hex;
}

PlcsimConnection::PlcsimConnection(char device) : layer(device) {
  if (device == 'G') {
    // Port 0 lets the system pick a free port, whose number is then read back for the link.
    if (!server.ListenUdp("127.0.0.1", 0)) throw std::runtime_error("no UDP port");
    plclink::UdpPorts ports;
    ports.localAddress = "127.0.0.1";
    ports.frameFirst = ports.frameSecond = 0;
    ports.frameRemote = server.UdpPort();
    plclink::SetUdpPortsForTesting(ports);
  } else {
    std::string slave;
    if (!server.OpenPty(slave)) throw std::runtime_error("no pty");
    platform::SetSerialDevicePath(kSerialPort, slave);
  }
  server.Start();
  // Installed last, so a constructor that throws leaves no global pointer to a dead layer.
  SetPlcRequestLayer(&layer);
}

// Disconnecting needs the server still running, and the global pointer is cleared before the layer
// is destroyed.
PlcsimConnection::~PlcsimConnection() {
  layer.Disconnect();
  SetPlcRequestLayer(nullptr);
  Kill();
}

void PlcsimConnection::SetWord(uint32_t number, uint16_t value) {
  server.WithDevice([&](plcsim::LinkDevice&) {
    sim.Bios().SetWord(number, value);
    return 0;
  });
}

void PlcsimConnection::Kill() {
  // A test may have ended the controller already; the destructor's call then does nothing.
  if (killed_) return;
  killed_ = true;
  server.Stop();
}
