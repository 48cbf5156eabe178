// The two UDP transports, each on a worker thread of its own: the character stream
// that tunnels a serial line through a gateway (kind 1, channel 1) and the frame
// link (kind 2, channel 2). A worker moves datagrams between its socket pair and the
// channel queues until the user-break flag is set or the workers are stopped.
//
// Datagrams are taken only from the controller's address and port; any other sender
// is dropped and counted. The ports are the system's; a test setting moves them.
//
// The frame link sends and receives on one socket. A controller served at its own
// port (1855) may answer the fixed port 1856 whatever the sender's, so frames to it
// go from 1856, as that controller expects; a controller told at any other port (the
// simulated one on this machine) answers the sender, so the link takes a free port
// and cannot clash with it. The link's second frame socket, which receives nothing,
// takes a free port too.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/UdpSocket.h"
#include "plclink/plclink.h"

namespace plclink {

class Channels;
class TimeBase;

struct UdpPorts {
  // Local address the sockets bind to; empty binds to every local address.
  std::string localAddress;
  uint16_t streamFirst = 5600;   // sends the serial-parameter datagram
  uint16_t streamSecond = 9999;  // sends and receives the stream
  uint16_t streamRemote = 5600;
  uint16_t parameterRemote = 4096;
  uint16_t frameFirst = 0;                    // bound, receives nothing
  uint16_t frameSecond = 1856;                // sends and receives frames of a controller at its own port
  uint16_t frameRemote = kControllerUdpPort;  // the controller's own port
};

// The gateway's code of a baud rate (7 for a rate it does not list).
uint8_t TunnelBaudCode(uint32_t baud);
// The 8-byte serial-parameter datagram for `baud`.
void SerialParameterDatagram(uint32_t baud, uint8_t out[8]);

class UdpWorkers {
 public:
  static constexpr int kStream = 1;
  static constexpr int kFrame = 2;
  static constexpr std::size_t kStreamDatagram = 512;
  static constexpr std::size_t kFrameDatagram = 560;

  UdpWorkers(TimeBase& time, Channels& channels);
  ~UdpWorkers();
  UdpWorkers(const UdpWorkers&) = delete;
  UdpWorkers& operator=(const UdpWorkers&) = delete;

  void SetPorts(const UdpPorts& ports);
  UdpPorts Ports();
  void SetRemoteAddress(const std::string& address);
  std::string RemoteAddress();
  // The controller's frame port; 0 stands for its own (UdpPorts::frameRemote).
  void SetRemotePort(uint16_t port);
  uint16_t RemotePort();

  // Starts the worker of `kind` unless it runs; 1 once its sockets are open, 0 when
  // it ended before (or for another kind).
  int Start(int kind);
  // Sets the break flag, waits for the workers to end (at most about 2 s) and joins them.
  int StopAll();
  // Bit 0 the stream worker runs, bit 1 the frame worker.
  int RunningFlags() const { return flags_.load(); }
  bool LinkOpen() const { return open_.load(); }
  void ResetState();
  // 1 when the serial-parameter datagram went out, 0 when the link is not open.
  int SendSerialParameters(uint32_t baud);
  // Datagrams refused since load (foreign senders, frames not starting with kStart).
  uint32_t Dropped() const { return dropped_.load(); }

 private:
  struct Sockets {
    platform::UdpSocket first;
    platform::UdpSocket second;
  };

  void Run(int kind);
  bool OpenSockets(Sockets& s, uint16_t first, uint16_t second);
  bool Receive(platform::UdpSocket& socket, uint8_t* buffer, std::size_t capacity, std::size_t& length,
               uint16_t remotePort);
  void StreamLoop(Sockets& s);
  void FrameLoop(Sockets& s);
  bool KeepRunning() const;
  void Join();

  TimeBase& time_;
  Channels& channels_;
  std::mutex mutex_;  // ports, remote address, the stream sockets
  UdpPorts ports_;
  std::string remote_ = "192.168.1.250";
  uint16_t remotePort_ = 0;
  Sockets stream_;
  Sockets frame_;
  std::thread threads_[2];
  std::atomic<int> flags_{0};
  std::atomic<bool> open_{false};
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> dropped_{0};
};

}  // namespace plclink
