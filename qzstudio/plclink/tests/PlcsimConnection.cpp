/*
 * Runs a simulated controller for tests and points the IDE's communication settings at it. The
 * constructor fills the settings, opens the endpoint chosen by the device letter, starts the
 * server and installs the request layer; the destructor takes this down from the client side
 * first. PrepareDownloadImage stands apart: it lays out a project folder and issues command 18 to
 * have a .bin made from a HEX file.
 */
#include "qzstudio/plclink/tests/PlcsimConnection.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "commons/xml/IdeGlobals.h"
#include "platform/File.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/PLCControlLayer.h"

namespace {
constexpr uint32_t kLoopback = 0x7F000001;
}  // namespace

PlcsimConnection::PlcsimConnection(char device) {
  CommSection& comm = GetIDEConfiguration().comm;
  comm.stationAddress = kStation;
  comm.serialBaudRate = 115200;
  comm.tunnelBaudRate = 19200;
  comm.tunnelUsesSerialBaudRate = 1;
  comm.serialPort = kSerialPort;
  comm.lanAddress = kLoopback;
  if (device == 'G') {
    // Port 0 lets the system pick a free port, so the number can be read back only after listening
    // has succeeded.
    if (!server.ListenUdp("127.0.0.1", 0)) throw std::runtime_error("no UDP port");
    comm.lanPort = server.UdpPort();
    comm.portType = plclink::kPortUdp;
  } else {
    std::string slave;
    if (!server.OpenPty(slave)) throw std::runtime_error("no pty");
    comm.serialDevice = slave.c_str();
    comm.portType = plclink::kPortSerial;
  }
  server.Start();
  InstallPLCControlLayer();
}

PlcsimConnection::~PlcsimConnection() {
  // The client disconnects while the server still runs, and the layer is removed before the server
  // stops.
  PLCControl_Disconnect();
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
  // A test may end the controller early; the destructor calls this again, and the flag makes that
  // second call do nothing.
  if (killed_) return;
  killed_ = true;
  server.Stop();
}

qztest::Bytes PrepareDownloadImage(const std::string& folder, const std::string& source, uint16_t compilerVersion,
                                   const char* kind, const char* offset, uint32_t* crc) {
  GetWorkspaceState().SetWorkspace((folder + "Conveyor.qzw").c_str());
  platform::MakeDirectory(folder + "Out");
  const std::string hex = folder + "Out/Conveyor.hex";
  qztest::WriteWholeFile(hex, qztest::ReadWholeFile(source));
  tagPLCLINK image{};
  image.command = 18;
  image.device = PLCControl_GetDeviceLetter(1);
  image.station = PlcsimConnection::kStation;
  image.pib.formatVersion = compilerVersion;
  // The image starts zeroed and the copy leaves out the last byte, so an overlong path is cut but
  // stays terminated.
  std::strncpy(image.filePath, hex.c_str(), sizeof image.filePath - 1);
  tagDEVICE_INFO& info = PLCControl_GetDeviceInfo();
  info.patchFlag = 'Y';
  std::snprintf(info.patchKind, sizeof info.patchKind, "%s", kind);
  std::snprintf(info.patchOffset, sizeof info.patchOffset, "%s", offset);
  __PLC_Control(&image, &info, nullptr);
  if (crc) *crc = image.pib.crc;
  return qztest::ReadFileBytes(folder + "Out/Conveyor.bin");
}
