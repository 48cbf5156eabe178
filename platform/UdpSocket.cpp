/*
 * Wraps one non-blocking IPv4 datagram descriptor: Open creates it, Bind gives it a local end, and
 * SendTo and Receive move one datagram a call. A negative fd_ means closed, and the calls test for
 * it or hand it on to a helper. Open and Bind leave their outcome in error_; sending and receiving
 * do not touch it.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/SocketAddress.h"

namespace platform {

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open() {
  Close();
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  error_ = fd_ >= 0 ? 0 : errno;
  return fd_ >= 0;
}

bool UdpSocket::Close() {
  if (fd_ < 0) return false;
  ::close(fd_);
  fd_ = -1;
  return true;
}

bool UdpSocket::Bind(const std::string& address, uint16_t port) {
  sockaddr_in local;
  // Set before the test so that the early return already carries its reason: EBADF without a
  // socket, EINVAL for a text that does not convert.
  error_ = fd_ < 0 ? EBADF : EINVAL;
  if (fd_ < 0 || !MakeSocketAddress(address, port, local)) return false;
  error_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
  return error_ == 0;
}

uint16_t UdpSocket::LocalPort() const { return BoundPort(fd_); }

bool UdpSocket::SendTo(const void* data, std::size_t n, const std::string& address, uint16_t port) {
  sockaddr_in remote;
  if (fd_ < 0 || !MakeSocketAddress(address, port, remote)) return false;
  for (;;) {
    const ssize_t sent = ::sendto(fd_, data, n, 0, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    if (sent >= 0) return static_cast<std::size_t>(sent) == n;
    // Only an interrupted call is repeated; a full send buffer (EAGAIN) returns false at once
    // instead of waiting.
    if (errno != EINTR) return false;
  }
}

int UdpSocket::Receive(void* data, std::size_t capacity, std::size_t& length, UdpPeer& from) {
  length = 0;
  if (fd_ < 0) return -1;
  sockaddr_in remote{};
  socklen_t size = sizeof remote;
  for (;;) {
    const ssize_t got = ::recvfrom(fd_, data, capacity, 0, reinterpret_cast<sockaddr*>(&remote), &size);
    // Zero bytes is an empty datagram, not an end: it returns 1 with length 0.
    if (got >= 0) {
      char text[INET_ADDRSTRLEN] = "";
      inet_ntop(AF_INET, &remote.sin_addr, text, sizeof text);
      from.address = text;
      from.port = ntohs(remote.sin_port);
      length = static_cast<std::size_t>(got);
      return 1;
    }
    if (errno == EINTR) continue;
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  }
}

int UdpSocket::WaitReadable(int ms) const { return WaitForEvents(fd_, POLLIN, ms); }

}  // namespace platform
