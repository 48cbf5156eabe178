/*
 * Formats status bar texts from the communication settings, the controller's status and the
 * modified flags. The object itself holds just the message with its countdown and the cursor text;
 * the connection and flag texts are computed afresh from the arguments at each call. SetStatusText
 * starts the countdown, TickStatusText runs it down, and ActivityText falls back to "Ready" at
 * zero.
 */
#include "qzstudio/mainframe/StatusBarTexts.h"

#include "commons/xml/IDEConfiguration.h"
#include "platform/Format.h"
#include "platform/SocketAddress.h"
#include "plclink/plclink.h"
#include "qzstudio/core/PLCStatus.h"

namespace {

constexpr uint32_t kActivityLength = 10;

// Ten characters: '_' but for the position of the cycle counter, 'R' or 'S'.
std::string ActivityString(const PLCStatus& status) {
  std::string activity(kActivityLength, '_');
  // The poll count modulo 10 picks the position, so the letter moves one place per poll and wraps
  // round: at 23 polls with a running controller the text is "___R______".
  activity[static_cast<uint32_t>(status.polls.load()) % kActivityLength] =
      status.GetRunState() == PLCStatus::kRunning ? 'R' : 'S';
  return activity;
}

// The serial device's path, else "COM1" to "COM32" (empty for another number).
std::string SerialPortName(const CommSection& comm) {
  if (comm.serialDevice.GetStrLength() > 0) return comm.serialDevice.GetSafeString();
  const uint8_t port = comm.serialPort;
  return port >= 1 && port <= 32 ? platform::Format("COM%d", port) : std::string();
}

constexpr char kNoSimulator[] = "none (the simulated controller has ended)";

// The controller's address, with its UDP port behind a ':' unless it is the
// controller's own.
std::string LanEndpoint(const CommSection& comm) {
  const std::string address = platform::DottedAddress(comm.lanAddress);
  // Port 0 is treated like the default port, so neither is shown.
  if (comm.lanPort == 0 || comm.lanPort == kDefaultControllerPort) return address;
  return platform::Format("%s:%d", address.c_str(), comm.lanPort);
}

}  // namespace

void StatusBarTexts::SetStatusText(const char* text) {
  // A null text is stored as an empty one, which still holds the pane for its 20 ticks in place of
  // "Ready".
  statusText_ = text != nullptr ? text : "";
  statusTicks_ = kStatusTicks;
}

void StatusBarTexts::TickStatusText(bool held) {
  // The test for zero keeps the unsigned counter from wrapping round to 65535, which would bring
  // an expired text back.
  if (statusTicks_ > 0 && !held) --statusTicks_;
}

std::string StatusBarTexts::ActivityText() const { return statusTicks_ > 0 ? statusText_ : "Ready"; }

void StatusBarTexts::SetCursorText(int32_t x, int32_t y, const char* name) {
  cursorText_ = platform::Format("X: %d,Y: %d (%s)", x, y, name != nullptr ? name : "");
}

std::string StatusBarTexts::LinkName(const CommSection& comm) {
  // Any port type other than UDP is named as a serial port here, whereas ConnectionText answers an
  // empty text for types it does not know.
  return comm.portType == plclink::kPortUdp ? LanEndpoint(comm) : SerialPortName(comm);
}

std::string StatusBarTexts::ConnectionText(const CommSection& comm, const PLCStatus& status, bool simulatorEnded) {
  const std::string activity = ActivityString(status);
  const std::string counter = platform::Format("%d", status.GetCycleCounter(3));
  if (comm.portType == plclink::kPortSerial)
    return platform::Format("%s: %d N81 - Adr = %d (%s)(%s)", SerialPortName(comm).c_str(), comm.serialBaudRate,
                            comm.stationAddress, activity.c_str(), counter.c_str());
  if (comm.portType == plclink::kPortUdp) {
    // A nonzero flag makes the tunnel show the serial port's baud rate; otherwise its own rate is
    // shown.
    const uint32_t baud = comm.tunnelUsesSerialBaudRate != 0 ? comm.serialBaudRate : comm.tunnelBaudRate;
    const std::string endpoint = simulatorEnded ? kNoSimulator : LanEndpoint(comm);
    return platform::Format("%s: IP %s - TNL %d N81 - Adr = %d (%s)(%s)", "ETH", endpoint.c_str(), baud,
                            comm.stationAddress, activity.c_str(), counter.c_str());
  }
  return {};
}

std::string StatusBarTexts::ModifiedFlagsText(uint32_t flags) {
  // Other bits are masked out, so they cannot produce a bare "**". Both known flags together give
  // "*WD*".
  if ((flags & (kModifiedWorkspace | kModifiedDocument)) == 0) return {};
  std::string text = "*";
  if ((flags & kModifiedWorkspace) != 0) text += 'W';
  if ((flags & kModifiedDocument) != 0) text += 'D';
  return text + "*";
}
