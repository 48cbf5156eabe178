// UDP sockets over POSIX: non-blocking, bound to an IPv4 address text and a port.
// Addresses travel as dotted texts; an empty text binds to every local address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The sender of a received datagram.
struct UdpPeer {
  std::string address;
  uint16_t port = 0;
};

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // A new non-blocking socket (a socket already open is closed first).
  bool Open();
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // Binds to `address` (empty: any) and `port` (0: a free port). False on failure.
  bool Bind(const std::string& address, uint16_t port);
  // Why the last Open or Bind failed: the system's error number (EINVAL for an
  // address text that is no address), 0 after a success.
  int Error() const { return error_; }
  // The port the socket is bound to, 0 when unbound.
  uint16_t LocalPort() const;
  bool SendTo(const void* data, std::size_t n, const std::string& address, uint16_t port);
  // One datagram into `data` (cut to `capacity`): 1 with its length and sender,
  // 0 when none waits, -1 on error.
  int Receive(void* data, std::size_t capacity, std::size_t& length, UdpPeer& from);
  // Waits at most `ms` milliseconds for a datagram: 1, 0 on time-out, -1 on error.
  int WaitReadable(int ms) const;

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
