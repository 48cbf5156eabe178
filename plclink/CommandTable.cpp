/*
 * Looks up a request's command code in one table and runs the matching handler on the link;
 * answers go back as the return value and through the request's own fields or buffer. Handlers
 * branch on the device letter: 'D' and 'E' lead to the ASCII functions, 'F' and 'G' to the frame
 * functions, while the plain data transfers send frames for all four. State between commands lives
 * in the link: OpenPort prepares the port that Connect then uses, and Connect sets the flag that
 * Disconnect clears. Disconnect also sets the break, which Reset and ReadVersion clear.
 */
#include "plclink/CommandTable.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "commons/records/LittleEndian.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"
#include "platform/SerialPort.h"
#include "platform/SocketAddress.h"
#include "plclink/AsciiCommands.h"
#include "plclink/Download.h"
#include "plclink/FrameCommands.h"
#include "plclink/FrameWait.h"
#include "plclink/HexImage.h"
#include "plclink/Link.h"
#include "plclink/MapFileSymbols.h"
#include "plclink/ProgramInfoBlock.h"
#include "qzlang/MessageCodes.h"

namespace plclink {
namespace {

using Command = int (*)(Link&, tagPLCLINK&, const tagDEVICE_INFO*);

// The bound lets a field be filled to its last byte without a terminating zero.
std::string TextOf(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The path with the text after its last '.' replaced by "bin" (as it is without a '.').
std::string BinPathOf(const char* filePath) {
  // The field arrives as a pointer, so its size is written out here; filePath must have at least
  // 512 readable bytes or a zero before that.
  kQC_String path(TextOf(filePath, 512).c_str());
  PathUtility::ChangeExtension(path, "bin");
  return path.GetSafeString();
}

// Connect shows the pairing with channels: 'F' uses channel 0 and 'G' channel 2, with the UDP
// workers started for 'G'.
bool IsFrameDevice(char device) { return device == 'F' || device == 'G'; }
// 'D' uses channel 0, as 'F' does; 'E' uses channel 1 and needs the UDP workers.
bool IsAsciiDevice(char device) { return device == 'D' || device == 'E'; }

int Reset(Link& link, tagPLCLINK&, const tagDEVICE_INFO*) {
  // A break left set by Disconnect would make a download give up before its first block and would
  // end each RetryExchange after one try.
  link.time.SetBreak(0);
  link.receiver.Reset();
  return 0;
}

int OpenPort(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // The whole record is stored first, so the link keeps it even when the port then fails to open.
  link.portRecord = r;
  if (r.portKind == kPortUdp) {
    // Nothing is opened for UDP yet: Connect starts the workers. The baud is kept as given,
    // without ValidSerialBaud, for the serial parameters sent to the gateway of device 'E'.
    link.portState = kPortUdp;
    link.tunnelBaud = r.baudRate;
    return 0;
  }
  if (r.portKind != kPortSerial) return 0;
  // Bytes received before this opening must not be read as answers on the new one.
  link.channels.serialIn.Clear();
  const std::string device = TextOf(r.filePath, sizeof r.filePath);
  platform::SerialPort& serial = link.channels.Serial();
  const uint32_t baud = ValidSerialBaud(r.baudRate);
  // For this command filePath holds a device name. An empty one selects the port by number, so
  // comPort 40 with baud 14400 opens port 1 at 9600. On failure portState keeps its earlier value.
  if (!(device.empty() ? serial.OpenNumber(ValidComPort(r.comPort), baud) : serial.Open(device, baud)))
    return codes::kPortNotOpened;
  link.portState = kPortSerial;
  return 0;
}

int ClosePort(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // The kind comes from the request, not from portState; any kind but serial answers 0 and changes
  // nothing.
  if (r.portKind != kPortSerial) return 0;
  link.channels.Serial().Close();
  link.portState = kPortNone;
  return 0;
}

int Download(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int channel = Link::ChannelOf(r.device);
  if (channel < 0) return 0;
  // The caller names the source file and the .bin beside it is sent, so MakeImage or an equal step
  // must have produced that image earlier.
  const std::string image = BinPathOf(r.filePath);
  if (!IsFrameDevice(r.device)) return AsciiDownload(link, channel, r, image.c_str());
  // This command has no header to pass on, so the frame start carries sixteen zero bytes;
  // DownloadWithHeader fills them from the buffer.
  const uint8_t header[16] = {};
  return StartFrameDownload(link, channel, image, r.station, r.address, header);
}

int DownloadWithHeader(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int channel = Link::ChannelOf(r.device);
  if (channel < 0) return 0;
  uint8_t header[16] = {};
  // A buffer, when given, must hold at least 16 bytes. For 'G' it is ignored and the header stays
  // zero, as it does for a null buffer.
  if (r.device != 'G' && r.buffer) std::memcpy(header, r.buffer, sizeof header);
  if (r.device == 'E') link.udp.SendSerialParameters(link.tunnelBaud);
  // Unlike Download, the path is used as it stands, and 'D' and 'E' also go through the frame
  // download.
  return StartFrameDownload(link, channel, TextOf(r.filePath, sizeof r.filePath), r.station, r.address, header);
}

int CloseProgress(Link& link, tagPLCLINK&, const tagDEVICE_INFO*) {
  // ConnectRounds, Erase and the frame download show the progress dialog and leave it open, so the
  // caller ends it with this command.
  link.dialogs.CloseProgress();
  return 0;
}

// A text of decimal digits alone (no sign, blank or other character) whose value is
// at most `max`.
bool ParseDecimal(const char* field, std::size_t size, uint64_t max, uint64_t& value) {
  const std::string text = TextOf(field, size);
  const char* end = text.data() + text.size();
  // Parsing "12x" succeeds with 12 but stops at the x, so the test for the end refuses it. A
  // number too large for 64 bits comes back as an error instead of wrapping, and `value` may
  // already be changed when the answer is false.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value <= max;
}

// Command 18: the .bin image of the HEX file, with its PIB when asked; the image is
// left only when the conversion and the block both succeeded. A kind or an offset
// that is not a plain decimal number, or a block that does not fit the image, is
// refused before the image is written.
int MakeImage(Link&, tagPLCLINK& r, const tagDEVICE_INFO* device) {
  // Without a device record, or with any flag but 'Y', the image is made with no block and the
  // kind and offset are not even parsed.
  const bool patch = device && device->patchFlag == 'Y';
  uint64_t kind = 0, at = 0;
  // The real image size is unknown yet, so this check uses the largest 32-bit size. It also proves
  // that the later casts of kind and offset lose nothing: a kind of 65536 is refused here rather
  // than becoming 0.
  if (patch && (!ParseDecimal(device->patchKind, sizeof device->patchKind, UINT16_MAX, kind) ||
                !ParseDecimal(device->patchOffset, sizeof device->patchOffset, UINT32_MAX, at) ||
                !PibFitsImage(static_cast<uint16_t>(kind), at, UINT32_MAX))) {
    return codes::kImageBlockUnfit;
  }
  // All the work goes to a temporary file; an early return skips Commit, so an existing .bin is
  // not replaced by a partial one.
  FileReplacement image(BinPathOf(r.filePath), platform::SaveSync::kNone);
  if (!image.Ready()) return kHexCannotOpen;
  const int converted = HexToImageFile(TextOf(r.filePath, sizeof r.filePath), image.File());
  if (converted != kHexDone) return converted;
  if (patch) {
    // The second check uses the converted size: an offset that passed the first one can still lie
    // beyond a short image.
    const int64_t size = image.File().Size();
    if (size < 0 || !PibFitsImage(static_cast<uint16_t>(kind), at, static_cast<uint64_t>(size)))
      return codes::kImageBlockUnfit;
    // The block is written through the temporary path, so it must come after the conversion and
    // before Commit.
    if (!WritePibIntoImage(reinterpret_cast<uint8_t*>(&r.pib), image.TempPath(), static_cast<uint16_t>(kind),
                           static_cast<uint32_t>(at), kPibVersion)) {
      return kHexCannotOpen;
    }
  }
  return image.Commit() ? 0 : kHexCannotOpen;
}

int SetAddress(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  link.udp.SetRemoteAddress(platform::DottedAddress(r.ipAddress));
  link.udp.SetRemotePort(r.udpPort);
  return 0;
}

int ConvertHex(Link&, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // Every conversion failure becomes one code here, while MakeImage hands the converter's own code
  // to the caller.
  const int result = HexToImage(TextOf(r.filePath, sizeof r.filePath), TextOf(r.secondPath, sizeof r.secondPath));
  return result == kHexDone ? 0 : codes::kConversionFailed;
}

int ReadMap(Link&, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (!IsFrameDevice(r.device)) return codes::kNotForDevice;
  MapSymbols symbols;
  if (!ReadMapSymbols(TextOf(r.mapPath, sizeof r.mapPath), symbols)) return codes::kMapFileUnreadable;
  // The fields are set only after a successful read, so a failed one leaves the request's old
  // addresses in place.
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
  // Only the first byte of the buffer is read; a null buffer keeps the current kind.
  if (r.buffer) link.SetCheckKind(*static_cast<const char*>(r.buffer));
  return 0;
}

int Nothing(Link&, tagPLCLINK&, const tagDEVICE_INFO*) { return 0; }

// The frame family's channel of a request: 'F' 0, 'G' 2; -1 for the other letters.
int FrameChannel(const tagPLCLINK& r) { return IsFrameDevice(r.device) ? Link::ChannelOf(r.device) : -1; }

// The channel of a frame data transfer, which every letter makes ('E' after the
// gateway's serial parameters); -1 for an unknown letter.
int DataChannel(Link& link, const tagPLCLINK& r) {
  if (r.device == 'E') link.udp.SendSerialParameters(link.tunnelBaud);
  return Link::ChannelOf(r.device);
}

int Stop(Link& link, int channel, uint16_t station) {
  // Leftover input is drained first, so that an old answer is not taken for the reply to the stop.
  DrainInput(link.channels, link.receiver, channel, 100, 100, true);
  return FrameRunStop(link, channel, station, 'S');
}

// Up to three rounds of up to three probes; progress texts from the second round on.
int ConnectRounds(Link& link, uint16_t station) {
  // At most nine probes go out. The first round is silent, so a controller that answers quickly
  // never brings up the dialog; from the second round the texts count Try#1 to Try#3 anew.
  for (int round = 0; round < 3; ++round) {
    const bool texts = round > 0;
    DrainInput(link.channels, link.receiver, 0, 100, 100, true);
    if (texts) link.dialogs.ShowProgress();
    for (int attempt = 1; attempt <= 3; ++attempt) {
      if (texts)
        link.dialogs.ProgressStatus(platform::Format("Trying to connect PLC (Try#%d)", attempt).c_str(), nullptr, 0);
      // Each probe starts from drained input, since a late answer to the one before could
      // otherwise be matched to this one.
      DrainInput(link.channels, link.receiver, 0, 100, 100, true);
      if (FrameConnect(link, 0, station) == 0) {
        link.dialogs.ProgressStatus("Connected...", nullptr, 0);
        link.time.WaitWithPump(200);
        return 0;
      }
      link.time.WaitWithPump(200);
    }
  }
  return codes::kNoAnswer;
}

int Connect(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // A second Connect is refused before any traffic; Disconnect must come first.
  if (link.connected) return codes::kAlreadyConnected;
  int result;
  switch (r.device) {
    case 'F': result = ConnectRounds(link, r.station); break;
    case 'G':
      // The workers must run before anything is sent on a UDP channel, and the kind differs by
      // family: kFrame for 'G', kStream for 'E'.
      if (!link.udp.Start(UdpWorkers::kFrame)) return codes::kUdpNotStarted;
      FrameTunnelConnect(link, 2, r.station, 200);
      result = 0;
      break;
    case 'D': result = AsciiConnect(link, 0, r); break;
    case 'E':
      if (!link.udp.Start(UdpWorkers::kStream)) return codes::kUdpNotStarted;
      result = AsciiConnect(link, 1, r);
      break;
    default: return codes::kUnknownDevice;
  }
  // Only a result of 0 marks the link connected, so Connect can be called again after a failure.
  link.connected = result == 0;
  return result;
}

int Disconnect(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (!link.connected) return 0;
  // This comes before StopAll because device 'E' talks through the UDP workers that StopAll ends.
  if (IsAsciiDevice(r.device)) AsciiDisconnect(link, Link::ChannelOf(r.device), r);
  if (r.device == 'E' || r.device == 'G') link.udp.StopAll();
  // Work still checking the break gives up from here on.
  link.time.SetBreak(1);
  link.connected = false;
  return 0;
}

// The stop and the erase before a download, each tried again as a download's start
// and end are: stopping or erasing twice changes nothing.
int Erase(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (IsAsciiDevice(r.device)) return AsciiErase(link, Link::ChannelOf(r.device), r);
  const int channel = FrameChannel(r);
  if (channel < 0) return 0;
  link.dialogs.ShowProgress();
  link.dialogs.ProgressStatus("Erasing", nullptr, 0);
  // Each try repeats the drain as well as the stop. If every try fails, its code is returned and
  // no erase is sent.
  const int stopped = RetryExchange(link, [&] { return ExchangeTry{Stop(link, channel, r.station)}; });
  if (stopped != 0) return stopped;
  return RetryExchange(link, [&] { return ExchangeTry{FrameErase(link, channel, r.station)}; });
}

int RunOrStop(Link& link, tagPLCLINK& r, char letter) {
  if (IsAsciiDevice(r.device)) {
    const int ascii = Link::ChannelOf(r.device);
    return letter == 'R' ? AsciiRun(link, ascii, r) : AsciiStop(link, ascii, r);
  }
  const int channel = FrameChannel(r);
  if (channel < 0) return 0;
  DrainInput(link.channels, link.receiver, channel, 100, 100, true);
  return FrameRunStop(link, channel, r.station, letter);
}

int Run(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) { return RunOrStop(link, r, 'R'); }
int StopCommand(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) { return RunOrStop(link, r, 'S'); }

int Reconnect(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (IsAsciiDevice(r.device)) {
    const int channel = Link::ChannelOf(r.device);
    AsciiPresence(link, channel, r);
    // Here 1 means success and 0 failure, the reverse of the other handlers. 'F' answers 1 without
    // sending anything, and 'G' or an unknown letter answers 0.
    return AsciiConnectAttempt(link, channel, r, false) ? 1 : 0;
  }
  return r.device == 'F' ? 1 : 0;
}

int ReadDataBlock(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int channel = DataChannel(link, r);
  if (channel < 0) return 0;
  const int result = FrameReadData(link, channel, r);
  return link.retry.After(result, [&] {
    // Reconnecting works on a copy, so the changed command code and whatever the ASCII functions
    // write stay out of the caller's request. The answer of Reconnect is not used.
    tagPLCLINK reconnect = r;
    reconnect.command = CommandCode(PlcCommand::kReconnect);
    Reconnect(link, reconnect, nullptr);
  });
}

int ReadProgramInformation(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (IsAsciiDevice(r.device)) return AsciiReadProgramInformation(link, Link::ChannelOf(r.device), r);
  const int channel = FrameChannel(r);
  return channel < 0 ? 0 : FrameReadProgramInfo(link, channel, r);
}

int AsciiDataRead(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (!IsAsciiDevice(r.device)) return 0;
  return AsciiReadP(link, Link::ChannelOf(r.device), r);
}

int ReadStatus(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  if (IsAsciiDevice(r.device)) return AsciiReadStatus(link, Link::ChannelOf(r.device), r);
  const int channel = FrameChannel(r);
  if (channel < 0) return 0;
  // Any frame failure is reported as kNoAnswer, while the ASCII branch returns its own code.
  return FrameReadStatus(link, channel, r) == 0 ? 0 : codes::kNoAnswer;
}

// Runs a frame data transfer on the request's channel; 0 for an unknown letter.
template <int (*Operation)(Link&, int, tagPLCLINK&)>
int DataTransfer(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // The operation is a template argument, so each instance is a plain function with the signature
  // the table needs.
  const int channel = DataChannel(link, r);
  return channel < 0 ? 0 : Operation(link, channel, r);
}

// Runs a frame-only operation; kNotForDevice for the other letters.
template <int (*Operation)(Link&, int, tagPLCLINK&)>
int FrameOnly(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  const int channel = FrameChannel(r);
  return channel < 0 ? codes::kNotForDevice : Operation(link, channel, r);
}

int Lock(Link& link, int channel, tagPLCLINK& r) { return FrameLockWatchTable(link, channel, r.station, true); }
int Unlock(Link& link, int channel, tagPLCLINK& r) { return FrameLockWatchTable(link, channel, r.station, false); }

int ReadVersion(Link& link, tagPLCLINK& r, const tagDEVICE_INFO*) {
  // Clearing the break lets a version be read after a Disconnect without a Reset in between.
  link.time.SetBreak(0);
  if (IsAsciiDevice(r.device)) return AsciiReadVersion(link, Link::ChannelOf(r.device), r);
  const int channel = FrameChannel(r);
  if (channel < 0) return 0;
  uint8_t scratch[128];
  uint16_t length = 0;
  if (FrameReadInfo(link, channel, r.station, scratch, sizeof scratch, &length) != 0) return codes::kNoAnswer;
  // The version comes low byte first: bytes 34 12 give 0x1234.
  r.status.view.firmwareVersion = static_cast<uint16_t>(scratch[0] | (scratch[1] << 8));
  return 0;
}

int ReadInformation(Link& link, int channel, tagPLCLINK& r) {
  if (IsAsciiDevice(r.device)) AsciiAttentionE(link, channel, r, true);
  // With a null buffer the capacity passed is 0, whatever bufferSize says.
  return FrameReadInfo(link, channel, r.station, static_cast<uint8_t*>(r.buffer), r.buffer ? r.bufferSize : 0, nullptr);
}

int SetClock(Link& link, int channel, tagPLCLINK& r) {
  // The buffer must hold four bytes, low byte first; a null one sends 0.
  return FrameWriteClock(link, channel, r.station,
                         r.buffer ? DecodeLittleEndian<uint32_t>(static_cast<uint8_t*>(r.buffer)) : 0);
}

int ReadClock(Link& link, int channel, tagPLCLINK& r) {
  uint32_t seconds = 0;
  const int result = FrameReadClock(link, channel, r.station, seconds);
  // A failed read stores 0, so the caller does not find an old time in its four-byte buffer.
  if (r.buffer) EncodeLittleEndian(result == 0 ? seconds : 0u, static_cast<uint8_t*>(r.buffer));
  return result;
}

struct Entry {
  PlcCommand code;
  Command run;
};

// The order has no effect while the codes differ. The Nothing entries make their codes answer 0
// instead of kUnknownCommand. The debugger request is absent because it takes a PLCStr and enters
// through RunDebuggerRequest.
constexpr Entry kCommands[] = {
    {PlcCommand::kReset, Reset},
    {PlcCommand::kOpenPort, OpenPort},
    {PlcCommand::kClosePort, ClosePort},
    {PlcCommand::kConnect, Connect},
    {PlcCommand::kDisconnect, Disconnect},
    {PlcCommand::kNothing6, Nothing},
    {PlcCommand::kErase, Erase},
    {PlcCommand::kDownload, Download},
    {PlcCommand::kRun, Run},
    {PlcCommand::kStop, StopCommand},
    {PlcCommand::kNothing11, Nothing},
    {PlcCommand::kNothing12, Nothing},
    {PlcCommand::kReadDataBlock, ReadDataBlock},
    {PlcCommand::kCloseProgress, CloseProgress},
    {PlcCommand::kReadProgramInfo, ReadProgramInformation},
    {PlcCommand::kAsciiDataRead, AsciiDataRead},
    {PlcCommand::kReadStatus, ReadStatus},
    {PlcCommand::kMakeImage, MakeImage},
    {PlcCommand::kWriteWords, DataTransfer<FrameWriteWords>},
    {PlcCommand::kReconnect, Reconnect},
    {PlcCommand::kReadWords, DataTransfer<FrameReadWords>},
    {PlcCommand::kLockWatchTable, DataTransfer<Lock>},
    {PlcCommand::kUnlockWatchTable, DataTransfer<Unlock>},
    {PlcCommand::kWriteWatchTable, DataTransfer<FrameWriteWatchTable>},
    {PlcCommand::kReadVersion, ReadVersion},
    {PlcCommand::kSetAddress, SetAddress},
    {PlcCommand::kReadInformation, DataTransfer<ReadInformation>},
    {PlcCommand::kDownloadWithHeader, DownloadWithHeader},
    {PlcCommand::kConvertHex, ConvertHex},
    {PlcCommand::kReadMap, ReadMap},
    {PlcCommand::kSetClock, FrameOnly<SetClock>},
    {PlcCommand::kReadClock, FrameOnly<ReadClock>},
    {PlcCommand::kWriteWeekTimer, FrameOnly<FrameWriteWeekTimer>},
    {PlcCommand::kReadWeekTimer, FrameOnly<FrameReadWeekTimer>},
    {PlcCommand::kWriteFestivities, FrameOnly<FrameWriteFestivities>},
    {PlcCommand::kReadFestivities, FrameOnly<FrameReadFestivities>},
    {PlcCommand::kFlushQueues, FlushQueues},
    {PlcCommand::kSetCheckKind, SetCheckKind},
    {PlcCommand::kReadCapabilities, FrameOnly<FrameReadCapabilities>},
    {PlcCommand::kReadIoMap, FrameOnly<FrameReadIoMap>},
    {PlcCommand::kReadCycleStatistics, FrameOnly<FrameReadCycleStatistics>},
};

}  // namespace

uint32_t ValidSerialBaud(uint32_t baud) {
  // 9600 is not listed, yet it is kept, because the fallback returns the same value.
  static constexpr uint32_t kRates[] = {300, 600, 1200, 2400, 4800, 19200, 38400, 57600, 115200};
  for (uint32_t rate : kRates) {
    if (rate == baud) return baud;
  }
  return 9600;
}

int ValidComPort(int number) { return (number >= 1 && number <= 32) ? number : 1; }

int RunDebuggerRequest(Link& link, PLCStr& request) {
  // The command is checked before the device, so a request wrong in both answers kUnknownCommand.
  if (request.command != CommandCode(PlcCommand::kDebuggerRequest)) return codes::kUnknownCommand;
  if (request.device != 'G') return codes::kNotForDevice;
  return FrameDebuggerRequest(link, 2, request);
}

int RunCommand(Link& link, tagPLCLINK& request, const tagDEVICE_INFO* device) {
  for (const Entry& e : kCommands) {
    if (CommandCode(e.code) == request.command) return e.run(link, request, device);
  }
  return codes::kUnknownCommand;
}

}  // namespace plclink
