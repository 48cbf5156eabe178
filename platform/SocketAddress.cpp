/*
 * Converts between IPv4 texts and addresses, keeping network byte order inside sockaddr_in and
 * host order in plain integers, and wraps the port query and the poll that sockets share.
 */
#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/Format.h"

namespace platform {

bool MakeSocketAddress(const std::string& address, uint16_t port, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  if (address.empty()) {
    out.sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

std::string DottedAddress(uint32_t a) {
  return Format("%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
}

bool ParseDottedAddress(const std::string& text, uint32_t& out) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
  out = ntohl(address.s_addr);
  return true;
}

uint16_t BoundPort(int fd) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  return ntohs(local.sin_port);
}

int WaitForEvents(int fd, short events, int ms) {
  if (fd < 0) return -1;
  pollfd p{fd, events, 0};
  const int r = poll(&p, 1, ms);
  if (r < 0) return errno == EINTR ? 0 : -1;
  // poll also wakes for an error or a hang-up, so 1 means that the next call on `fd` has something
  // to report, not that it will succeed.
  return r > 0 ? 1 : 0;
}

}  // namespace platform
