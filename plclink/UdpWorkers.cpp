/*
 * Moves datagrams between two socket pairs and the channel queues, one worker thread per
 * transport. Start launches Run, which opens the pair, raises open_, stays in StreamLoop or
 * FrameLoop while KeepRunning holds, then closes the pair and clears its bit in flags_. The
 * settings and the opening and closing of sockets are guarded by mutex_, which is not recursive,
 * so code here calls the locking getters before it takes the lock itself.
 */
#include "plclink/UdpWorkers.h"

#include <chrono>

#include "platform/Wakeup.h"
#include "plclink/Channels.h"
#include "plclink/FrameTypes.h"
#include "plclink/InternalError.h"
#include "plclink/TimeBase.h"

namespace plclink {
namespace {

constexpr std::size_t kTunnelCutFrom = 263;
constexpr std::size_t kTunnelCutTo = 13;
constexpr int kPollMs = 5;

// The frame length a datagram's header announces, 0 when the header is incomplete.
std::size_t AnnouncedFrameLength(const uint8_t* d, std::size_t n) {
  // Byte 2 holds the length or the long-form mark: 10 there announces 10 + 7 = 17 bytes. The long
  // form takes bytes 3 and 4, low byte first, so 0x2C 0x01 announces 300 + 9 = 309.
  if (n < 3) return 0;
  if (d[2] != frames::kLongLength) return std::size_t{d[2]} + 7;
  if (n < 5) return 0;
  return (std::size_t{d[3]} | (std::size_t{d[4]} << 8)) + 9;
}

}  // namespace

// The code is the rate's index in the table, so 9600 gives 4; 115200 lies outside it and gives 8,
// and 57600, which is not listed, gives 7.
uint8_t TunnelBaudCode(uint32_t baud) {
  static constexpr uint32_t kRates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
  for (uint8_t i = 0; i < sizeof kRates / sizeof kRates[0]; ++i) {
    if (kRates[i] == baud) return i;
  }
  return baud == 115200 ? 8 : 7;
}

void SerialParameterDatagram(uint32_t baud, uint8_t out[8]) {
  out[0] = '<';
  out[1] = '#';
  out[2] = 0x68;
  out[3] = 0x02;
  out[4] = TunnelBaudCode(baud);
  out[5] = 0xC0;
  // The check is the low byte of the sum of bytes 2 to 5, without the brackets: at 9600, 0x68 +
  // 0x02 + 0x04 + 0xC0 = 0x12E, stored as 0x2E.
  out[6] = static_cast<uint8_t>(out[2] + out[3] + out[4] + out[5]);
  out[7] = '>';
}

UdpWorkers::UdpWorkers(TimeBase& time, Channels& channels) : time_(time), channels_(channels) {}

// The threads use this object's members and must end before those go; destroying a std::thread
// still joinable would also terminate the program.
UdpWorkers::~UdpWorkers() {
  stop_.store(true);
  Join();
}

void UdpWorkers::SetPorts(const UdpPorts& ports) {
  std::lock_guard lock(mutex_);
  ports_ = ports;
}

UdpPorts UdpWorkers::Ports() {
  std::lock_guard lock(mutex_);
  return ports_;
}

void UdpWorkers::SetRemoteAddress(const std::string& address) {
  std::lock_guard lock(mutex_);
  remote_ = address;
}

std::string UdpWorkers::RemoteAddress() {
  std::lock_guard lock(mutex_);
  return remote_;
}

void UdpWorkers::SetRemotePort(uint16_t port) {
  std::lock_guard lock(mutex_);
  remotePort_ = port;
}

uint16_t UdpWorkers::RemotePort() {
  std::lock_guard lock(mutex_);
  // The fallback is looked up at each call, so a later SetPorts still moves a controller left at
  // port 0.
  return remotePort_ != 0 ? remotePort_ : ports_.frameRemote;
}

void UdpWorkers::ResetState() {
  open_.store(false);
  SetRemoteAddress("192.168.1.250");
  SetRemotePort(0);
}

// A command broken off by its progress dialog's Abort leaves the workers running.
bool UdpWorkers::KeepRunning() const { return !stop_.load() && time_.Break() != 1; }

void UdpWorkers::Join() {
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
}

int UdpWorkers::Start(int kind) {
  if (kind != kStream && kind != kFrame) return 0;
  const int bit = kind == kStream ? 1 : 2;
  if ((flags_.load() & bit) == 0) {
    std::thread& slot = threads_[kind - 1];
    // A worker that ended by itself leaves its thread joinable, and assigning over a joinable
    // std::thread terminates the program.
    if (slot.joinable()) slot.join();
    stop_.store(false);
    // The bit is set before the thread exists: the loop below takes a cleared bit for a worker
    // that has ended, and would give up on one that had not yet begun.
    flags_.fetch_or(bit);
    slot = std::thread([this, kind] { Run(kind); });
  }
  while (!open_.load()) {
    if ((flags_.load() & bit) == 0) return 0;
    time_.PumpMessages();
  }
  return 1;
}

int UdpWorkers::StopAll() {
  time_.SetBreak(1);
  // 40 steps of 50 ms make the 2 s; the join afterwards has no limit of its own.
  for (int step = 0; step < 40 && flags_.load() != 0; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stop_.store(true);
  Join();
  open_.store(false);
  return 1;
}

bool UdpWorkers::OpenSockets(Sockets& s, uint16_t first, uint16_t second) {
  const UdpPorts ports = Ports();
  std::lock_guard lock(mutex_);
  const bool ok = s.first.Open() && s.second.Open() && s.first.Bind(ports.localAddress, first) &&
                  s.second.Bind(ports.localAddress, second);
  if (!ok) {
    s.first.Close();
    s.second.Close();
  }
  return ok;
}

// False means either nothing to read or a foreign datagram, so a caller's receive loop pauses at a
// foreign one and goes on in its next round.
bool UdpWorkers::Receive(platform::UdpSocket& socket, uint8_t* buffer, std::size_t capacity, std::size_t& length,
                         uint16_t remotePort) {
  platform::UdpPeer from;
  if (socket.Receive(buffer, capacity, length, from) != 1) return false;
  if (from.address == RemoteAddress() && from.port == remotePort) return true;
  dropped_.fetch_add(1);
  return false;
}

void UdpWorkers::Run(int kind) {
  const UdpPorts ports = Ports();
  Sockets& s = kind == kStream ? stream_ : frame_;
  // With the default ports, a controller at 1855 gets local port 1856; one at 2000 gets 0, which
  // lets the system choose.
  const uint16_t frameSecond = RemotePort() == ports.frameRemote ? ports.frameSecond : 0;
  const bool opened = kind == kStream ? OpenSockets(s, ports.streamFirst, ports.streamSecond)
                                      : OpenSockets(s, ports.frameFirst, frameSecond);
  if (opened) {
    // The ring must exist before open_ is raised, because a ring not yet created refuses packets.
    if (kind == kFrame) channels_.frameOut.Create(Channels::kPacketSlots, Channels::kPacketSize);
    open_.store(true);
    kind == kStream ? StreamLoop(s) : FrameLoop(s);
    // Held while closing, so that SendSerialParameters cannot be sending on the stream pair at
    // that moment.
    std::lock_guard lock(mutex_);
    s.first.Close();
    s.second.Close();
  }
  if (kind == kFrame) channels_.frameOut.Destroy();
  // Cleared last: whoever sees the bit gone finds the sockets closed.
  flags_.fetch_and(kind == kStream ? ~1 : ~2);
}

void UdpWorkers::StreamLoop(Sockets& s) {
  const UdpPorts ports = Ports();
  uint8_t buffer[kStreamDatagram];
  while (KeepRunning()) {
    platform::WaitReadableOrWoken(s.second.Descriptor(), channels_.transmitted, kPollMs);
    std::size_t length = 0;
    while (Receive(s.second, buffer, sizeof buffer, length, ports.streamRemote)) {
      // Only a datagram of exactly 263 bytes is shortened, to its first 13; one of 262 or 264 is
      // queued whole.
      if (length == kTunnelCutFrom) length = kTunnelCutTo;
      if (length > 0) channels_.streamIn.PutBlock(buffer, length);
    }
    const std::size_t n = channels_.streamOut.Get(buffer, sizeof buffer);
    if (n > 0) s.second.SendTo(buffer, n, RemoteAddress(), ports.streamRemote);
  }
}

void UdpWorkers::FrameLoop(Sockets& s) {
  uint8_t buffer[kFrameDatagram];
  while (KeepRunning()) {
    platform::WaitReadableOrWoken(s.second.Descriptor(), channels_.transmitted, kPollMs);
    std::size_t length = 0;
    // Read once a round, so that the filter on senders and the frames sent in that round use the
    // same port.
    const uint16_t remotePort = RemotePort();
    while (Receive(s.second, buffer, sizeof buffer, length, remotePort)) {
      if (length == 0 || buffer[0] != frames::kStart) {
        PLCLINK_INTERNAL_ERROR();
        dropped_.fetch_add(1);
        continue;
      }
      const std::size_t announced = AnnouncedFrameLength(buffer, length);
      // Bytes behind the announced end are cut off; a datagram shorter than announced, or with an
      // incomplete header, is queued as it came.
      if (announced != 0 && announced < length) length = announced;
      channels_.frameIn.PutBlock(buffer, length);
    }
    std::size_t n = 0;
    while (channels_.frameOut.Get(buffer, n, sizeof buffer)) s.second.SendTo(buffer, n, RemoteAddress(), remotePort);
  }
}

int UdpWorkers::SendSerialParameters(uint32_t baud) {
  if (!open_.load()) return 0;
  uint8_t datagram[8];
  SerialParameterDatagram(baud, datagram);
  const UdpPorts ports = Ports();
  const std::string remote = RemoteAddress();
  // Locked only after the copies above, whose getters take the same mutex, and kept over the send
  // so that the worker cannot close the socket under it.
  std::lock_guard lock(mutex_);
  stream_.first.SendTo(datagram, sizeof datagram, remote, ports.parameterRemote);
  return 1;
}

}  // namespace plclink
