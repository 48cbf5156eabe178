// Helpers of the link's tests: frames built independently of the link's encoder, a
// byte wire to the far end (the master of a pseudo-terminal, or a UDP socket on
// 127.0.0.1), and links set up on either.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialPort.h"
#include "platform/UdpSocket.h"
#include "plclink/Crc16Table.h"
#include "plclink/Link.h"

namespace plclink::test {

using Bytes = std::vector<uint8_t>;

// Polls `done` until it holds (true) or a bound far above what a busy machine's
// pseudo-terminal, loopback or simulated controller takes has passed (false).
template <class Done>
bool WithinBound(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The CRC-16 of check kind 'a', bit by bit.
inline uint16_t ReferenceCrc(const Bytes& bytes) {
  uint16_t acc = 0;
  for (uint8_t b : bytes) {
    acc ^= b;
    for (int i = 0; i < 8; ++i)
      acc = (acc & 1) ? static_cast<uint16_t>((acc >> 1) ^ 0x2811) : static_cast<uint16_t>(acc >> 1);
  }
  return acc;
}

// MODBUS fields followed by their CRC, low byte first.
inline Bytes WithModbusCrc(Bytes bytes) {
  const uint16_t crc = Crc16Bitwise(bytes.data(), bytes.size(), Crc16Table::kModbusConstant);
  bytes.push_back(static_cast<uint8_t>(crc));
  bytes.push_back(static_cast<uint8_t>(crc >> 8));
  return bytes;
}

inline void AppendWord(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A short frame with check kind 'a': start, type, L, station, payload, check.
inline Bytes MakeFrame(uint8_t type, uint16_t station, const Bytes& payload) {
  Bytes f = {0xF7, type, static_cast<uint8_t>(payload.size())};
  AppendWord(f, station);
  f.insert(f.end(), payload.begin(), payload.end());
  AppendWord(f, ReferenceCrc(f));
  return f;
}

// A long-form frame (length byte 0xFF and a 16-bit length).
inline Bytes LongFrame(uint8_t type, uint16_t station, const Bytes& data) {
  Bytes f = {0xF7, type, 0xFF};
  AppendWord(f, static_cast<uint16_t>(data.size()));
  AppendWord(f, station);
  f.insert(f.end(), data.begin(), data.end());
  AppendWord(f, ReferenceCrc(f));
  return f;
}

// 0xA2 / 0xA3: station and block number, L = 2.
inline Bytes BlockReply(uint8_t type, uint16_t station, uint16_t block) {
  return MakeFrame(type, station, {static_cast<uint8_t>(block), static_cast<uint8_t>(block >> 8)});
}

// The far end of a channel.
class Wire {
 public:
  virtual ~Wire() = default;
  virtual void Send(const Bytes& bytes) = 0;
  // Whatever arrives within `ms` milliseconds (waits for the first byte, then
  // takes what follows at once).
  virtual Bytes Receive(int ms) = 0;
};

class PtyWire : public Wire {
 public:
  PtyWire() { platform::OpenPseudoTerminal(master_, slave_); }
  ~PtyWire() override {
    if (master_ >= 0) ::close(master_);
  }
  const std::string& SlavePath() const { return slave_; }
  bool Ready() const { return master_ >= 0; }

  void Send(const Bytes& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0)
        done += static_cast<std::size_t>(n);
      else {
        pollfd out{master_, POLLOUT, 0};
        ::poll(&out, 1, 10);
      }
    }
  }

  Bytes Receive(int ms) override {
    Bytes got;
    pollfd in{master_, POLLIN, 0};
    if (::poll(&in, 1, ms) <= 0) return got;
    uint8_t buffer[4096];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return got;
      got.insert(got.end(), buffer, buffer + n);
    }
  }

 private:
  int master_ = -1;
  std::string slave_;
};

class UdpWire : public Wire {
 public:
  UdpWire() {
    socket_.Open();
    socket_.Bind("127.0.0.1", 0);
  }
  uint16_t Port() const { return socket_.LocalPort(); }

  void Send(const Bytes& bytes) override { socket_.SendTo(bytes.data(), bytes.size(), "127.0.0.1", peer_.port); }

  Bytes Receive(int ms) override {
    Bytes got;
    if (socket_.WaitReadable(ms) <= 0) return got;
    uint8_t buffer[2048];
    std::size_t n = 0;
    platform::UdpPeer from;
    while (socket_.Receive(buffer, sizeof buffer, n, from) == 1) {
      peer_ = from;
      got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }
  // Sends from another socket: a sender the link must ignore.
  void SendForeign(const Bytes& bytes) {
    platform::UdpSocket other;
    other.Open();
    other.Bind("127.0.0.1", 0);
    other.SendTo(bytes.data(), bytes.size(), "127.0.0.1", peer_.port);
  }
  // The link's port, known once it sent something.
  uint16_t PeerPort() const { return peer_.port; }
  void SetPeerPort(uint16_t port) { peer_.port = port; }
  platform::UdpSocket& Socket() { return socket_; }

 private:
  platform::UdpSocket socket_;
  platform::UdpPeer peer_;
};

// A link whose channel reaches `wire`: channel 0 over the pty's slave, or channel
// 2 (frames) / 1 (stream) over UDP on 127.0.0.1.
enum class Over { Pty, Udp };

struct LinkOnWire {
  std::unique_ptr<Link> link = std::make_unique<Link>();
  std::unique_ptr<Wire> wire;
  int channel = 0;

  static LinkOnWire Make(Over over, int udpKind = UdpWorkers::kFrame) {
    LinkOnWire l;
    if (over == Over::Pty) {
      auto pty = std::make_unique<PtyWire>();
      platform::SetSerialDevicePath(7, pty->SlavePath());
      l.link->channels.Serial().OpenNumber(7, 115200);
      l.wire = std::move(pty);
      return l;
    }
    auto udp = std::make_unique<UdpWire>();
    UdpPorts ports;
    ports.localAddress = "127.0.0.1";
    ports.streamFirst = ports.streamSecond = ports.frameFirst = ports.frameSecond = 0;
    ports.streamRemote = ports.frameRemote = udp->Port();
    ports.parameterRemote = udp->Port();
    l.link->udp.SetPorts(ports);
    l.link->udp.SetRemoteAddress("127.0.0.1");
    l.link->udp.Start(udpKind);
    l.channel = udpKind == UdpWorkers::kFrame ? 2 : 1;
    l.wire = std::move(udp);
    return l;
  }

  // Waits until what the far end sent waits on the link's channel; false when nothing
  // came within a bound far above what a busy machine's pseudo-terminal or loopback
  // takes.
  bool InputArrived() {
    return WithinBound([this] { return link->channels.HasInput(channel); });
  }
};

}  // namespace plclink::test
