#include "plclink/CommandTable.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "commons/PathUtility.h"
#include "commons/ReplaceFile.h"
#include "platform/Format.h"
#include "plclink/Download.h"
#include "plclink/HexImage.h"
#include "plclink/Link.h"
#include "plclink/MapFileSymbols.h"
#include "plclink/ProgramInfoBlock.h"
#include "plclink/ResultCodes.h"

namespace plclink {
namespace {

using Command = int (*)(Link&, tagPLCLINK&, const tagDEVICE_INFO*);

std::string TextOf(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The path with the text after its last '.' replaced by "bin" (as it is without a '.').
std::string BinPathOf(const char* filePath) {
  kQC_String path(TextOf(filePath, 512).c_str());
  PathUtility::ChangeExtension(path, "bin");
  return path.GetSafeString();
}

bool IsFrameDevice(char device) { return device == 'F' || device == 'G'; }


int Reset(Link& link, tagPLCLINK&, const tagDEVICE_INFO*) {
  link.time.SetBreak(0);
  link.receiver.Reset();
  return 0;
}

int OpenPort(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  link.portRecord = r;
  if (r.portKind == kPortUdp) {
    link.portState = kPortUdp;
    link.tunnelBaud = r.baudRate;
    return 0;
  }
  if (r.portKind != kPortSerial) return 0;
  link.channels.serialIn.Clear();
  if (!link.channels.Serial().OpenNumber(ValidComPort(r.comPort), ValidSerialBaud(r.baudRate))) return kPortNotOpened;
  link.portState = kPortSerial;
  return 0;
}

int ClosePort(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (r.portKind != kPortSerial) return 0;
  link.channels.Serial().Close();
  link.portState = kPortNone;
  return 0;
}

int Download(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (!IsFrameDevice(r.device)) return 0;
  const uint8_t header[16] = {};
  return StartFrameDownload(link, Link::ChannelOf(r.device), BinPathOf(r.filePath), r.station, r.address, header);
}

int DownloadWithHeader(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int channel = Link::ChannelOf(r.device);
  if (channel < 0) return 0;
  uint8_t header[16] = {};
  if (r.device != 'G' && r.buffer) std::memcpy(header, r.buffer, sizeof header);
  if (r.device == 'E') link.udp.SendSerialParameters(link.tunnelBaud);
  return StartFrameDownload(link, channel, TextOf(r.filePath, sizeof r.filePath), r.station, r.address, header);
}

int CloseProgress(Link& link, tagPLCLINK&, const tagDEVICE_INFO*) {
  link.dialogs.CloseProgress();
  return 0;
}

// Command 18: the .bin image of the HEX file, with its PIB when asked; the image is
// left only when the conversion and the block both succeeded.
int MakeImage(Link&, tagPLCLINK& r, const tagDEVICE_INFO* device) {
  FileReplacement image(BinPathOf(r.filePath));
  if (!image.Ready()) return kHexCannotOpen;
  const int converted = HexToImageFile(TextOf(r.filePath, sizeof r.filePath), image.File());
  if (converted != kHexDone) return converted;
  if (device && device->patchFlag == 'Y') {
    const auto kind = static_cast<uint16_t>(std::atoi(TextOf(device->patchKind, sizeof device->patchKind).c_str()));
    const auto at = static_cast<uint32_t>(std::atoi(TextOf(device->patchOffset, sizeof device->patchOffset).c_str()));
    if (!WritePibIntoImage(reinterpret_cast<uint8_t*>(&r.pib), image.TempPath(), kind, at, kPibVersion)) {
      return kHexCannotOpen;
    }
  }
  return image.Commit() ? 0 : kHexCannotOpen;
}

int SetAddress(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const uint32_t a = r.ipAddress;
  link.udp.SetRemoteAddress(platform::Format("%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF));
  return 0;
}

int ConvertHex(Link&, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int result = HexToImage(TextOf(r.filePath, sizeof r.filePath), TextOf(r.secondPath, sizeof r.secondPath));
  return result == kHexDone ? 0 : kConversionFailed;
}

int ReadMap(Link&, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (!IsFrameDevice(r.device)) return kNotForDevice;
  MapSymbols symbols;
  if (!ReadMapSymbols(TextOf(r.mapPath, sizeof r.mapPath), symbols)) return kMapFileUnreadable;
  r.codeStart = symbols.codeStart;
  r.codeEnd = symbols.codeEnd;
  r.ramStart = symbols.ramStart;
  r.ramEnd = symbols.ramEnd;
  return 0;
}

int FlushQueues(Link& link, tagPLCLINK&, const tagDEVICE_INFO*) {
  link.channels.FlushAll();
  return 0;
}

int SetCheckKind(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (r.buffer) link.SetCheckKind(*static_cast<const char*>(r.buffer));
  return 0;
}

int Nothing(Link&, tagPLCLINK&, const tagDEVICE_INFO*) { return 0; }

struct Entry {
  uint8_t code;
  Command run;
};

constexpr Entry kCommands[] = {
    {1, Reset},       {2, OpenPort},   {3, ClosePort},   {6, Nothing},       {8, Download},
    {11, Nothing},    {12, Nothing},   {14, CloseProgress}, {18, MakeImage}, {26, SetAddress},
    {28, DownloadWithHeader}, {29, ConvertHex}, {30, ReadMap}, {38, FlushQueues}, {39, SetCheckKind},
};

}  // namespace

uint32_t ValidSerialBaud(uint32_t baud) {
  static constexpr uint32_t kRates[] = {300, 600, 1200, 2400, 4800, 19200, 38400, 57600, 115200};
  for (uint32_t rate : kRates) {
    if (rate == baud) return baud;
  }
  return 9600;
}

int ValidComPort(int number) { return (number >= 1 && number <= 32) ? number : 1; }

int RunCommand(Link& link, tagPLCLINK& request, const tagDEVICE_INFO* device) {
  for (const Entry& e : kCommands) {
    if (e.code == request.command) return e.run(link, request, device);
  }
  return kUnknownCommand;
}

}  // namespace plclink
