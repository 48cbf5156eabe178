// TCP sockets over POSIX, always non-blocking: a listening socket bound to an IPv4
// address text and a port, the connections it accepts, and outgoing connections.
// Every wait is bounded; a socket is closed with its object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A new socket (a socket already open is closed first).
  bool Open();
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Binds to `address` (empty: any) and `port` (0: a free port).
  bool Bind(const std::string& address, uint16_t port);
  uint16_t LocalPort() const;
  bool Listen(int backlog);
  // Waits at most `ms` for a connection and puts it into `out` (closed first).
  bool Accept(TcpSocket& out, int ms);
  // Opens and connects to `address`:`port`, waiting at most `ms`: 0 connected,
  // -1 refused or timed out (the socket is then closed), 1 when no socket could be had.
  int Connect(const std::string& address, uint16_t port, int ms);
  bool SetReceiveTimeout(int ms);
  // Sends all `n` bytes, waiting at most `ms` whenever the peer's window is full.
  bool Send(const void* data, std::size_t n, int ms);
  // Up to `capacity` bytes already received: the count, 0 when none wait, -1 on an
  // error or when the peer closed.
  int64_t Receive(void* data, std::size_t capacity);
  // Waits at most `ms` for input: 1, 0 on time-out, -1 on error.
  int WaitReadable(int ms) const;

 private:
  int fd_ = -1;
};

}  // namespace platform
