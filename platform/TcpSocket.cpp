/*
 * Runs TCP over a non-blocking descriptor that each object owns, with -1 meaning closed. A server
 * calls Open, Bind and Listen, then Accept, which fills a second TcpSocket; a client calls only
 * Connect, which opens the socket itself. Where a call has to wait, it does so in WaitForEvents,
 * bounded by the caller's `ms`.
 */
#include "platform/TcpSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SocketAddress.h"

namespace platform {

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::Open() {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return fd_ >= 0;
}

bool TcpSocket::Close() {
  if (fd_ < 0) return false;
  ::close(fd_);
  fd_ = -1;
  return true;
}

bool TcpSocket::Bind(const std::string& address, uint16_t port) {
  sockaddr_in local;
  if (fd_ < 0 || !MakeSocketAddress(address, port, local)) return false;
  const int on = 1;
  // Must be set before bind: it lets a restarted server take its port again while old connections
  // still linger in TIME_WAIT.
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  return ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

uint16_t TcpSocket::LocalPort() const { return BoundPort(fd_); }

bool TcpSocket::Listen(int backlog) { return fd_ >= 0 && ::listen(fd_, backlog) == 0; }

bool TcpSocket::Accept(TcpSocket& out, int ms) {
  out.Close();
  if (WaitForEvents(fd_, POLLIN, ms) != 1) return false;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // are given again.
  out.fd_ = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return out.fd_ >= 0;
}

int TcpSocket::Connect(const std::string& address, uint16_t port, int ms) {
  sockaddr_in remote;
  if (!MakeSocketAddress(address, port, remote) || !Open()) return 1;
  // A non-blocking connect usually returns EINPROGRESS at once and finishes in the background,
  // which counts as started.
  const bool started =
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0 || errno == EINPROGRESS;
  int error = started ? 0 : errno;
  if (started && WaitForEvents(fd_, POLLOUT, ms) != 1) error = ETIMEDOUT;
  socklen_t size = sizeof error;
  // A failed attempt makes the socket writable too, so only SO_ERROR tells a connection from a
  // refusal.
  if (error == 0 && getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error == 0) return 0;
  Close();
  return -1;
}

bool TcpSocket::SetReceiveTimeout(int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

bool TcpSocket::Send(const void* data, std::size_t n, int ms) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::size_t done = 0;
  while (fd_ >= 0 && done < n) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE,
    // which by default ends the process.
    const ssize_t sent = ::send(fd_, bytes + done, n - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    // `ms` applies to each wait anew, so a long send to a slow peer may take more than `ms` in
    // total.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitForEvents(fd_, POLLOUT, ms) == 1) continue;
    return false;
  }
  return fd_ >= 0;
}

int64_t TcpSocket::Receive(void* data, std::size_t capacity) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::recv(fd_, data, capacity, 0);
    if (got > 0) return got;
    // recv returns 0 at the end of the stream, but also for a zero `capacity`, which is no sign of
    // a closed peer.
    if (got == 0) return capacity == 0 ? 0 : -1;
    if (errno == EINTR) continue;
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  }
}

int TcpSocket::WaitReadable(int ms) const { return WaitForEvents(fd_, POLLIN, ms); }

}  // namespace platform
